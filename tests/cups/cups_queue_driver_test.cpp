// The rules that read a driver description: a driverless queue's final
// formats (its *cupsFilter2 lines) are only PDF and images; a queue takes
// PCL when its driver makes PCL. No print server: the descriptions are the
// test's; real drivers' are in cups_driver_table_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "cups/cups_queue_driver.h"

namespace vorn {
namespace {

TEST(QueueDriver, ADriverlessQueueHasOnlyPdfAndRasterAsFinalFormats) {
  const std::string header = "*PPD-Adobe: \"4.3\"\n*NickName: \"Printer - IPP Everywhere\"\n";
  struct Case {
    const char* name;
    std::string filterLines;
    bool driverless;
  };
  const Case cases[] = {
      // What lpadmin -m everywhere writes for a PDF and PWG raster printer.
      {"IPP Everywhere",
       "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n"
       "*cupsFilter2: \"image/pwg-raster image/pwg-raster 100 -\"\n",
       true},
      {"AirPrint raster only", "*cupsFilter2: \"image/urf image/urf 100 -\"\n", true},
      {"CR LF lines, any letter case",
       "*cupsFilter2: \"application/vnd.cups-pdf Application/PDF 10 -\"\r\n", true},
      {"PDF beside PCL",
       "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n"
       "*cupsFilter2: \"application/vnd.cups-raster application/vnd.hp-pcl 100 rastertopclx\"\n",
       false},
      {"PDF beside PostScript",
       "*cupsFilter2: \"application/vnd.cups-postscript application/postscript 0 -\"\n"
       "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n",
       false},
      // The PCL laser driver names its filter, not its final format.
      {"old filter keyword",
       "*1284DeviceID: \"CMD:PCL;\"\n"
       "*cupsFilter: \"application/vnd.cups-raster 50 rastertohp\"\n",
       false},
      {"no filters (a PostScript printer)", "", false},
      {"a filter line in a comment", "*% *cupsFilter2: \"image/urf image/urf 100 -\"\n", false},
      {"a value without its final format", "*cupsFilter2: \"image/urf\"\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescribesDriverlessQueue(header + c.filterLines + "*DefaultPageSize: Letter\n"),
              c.driverless)
        << c.name;
  EXPECT_FALSE(DescribesDriverlessQueue(""));
}

// The lines that decide, each in the form the drivers write it; everything
// else in a description is left out.
TEST(QueueDriver, AQueueTakesPclWhenItsDriverMakesPcl) {
  const std::string header = "*PPD-Adobe: \"4.3\"\n*NickName: \"Some Printer\"\n";
  struct Case {
    const char* name;
    std::string lines;
    bool pcl;
  };
  const Case cases[] = {
      {"CUPS's LaserJet driver", "*cupsFilter: \"application/vnd.cups-raster 50 rastertohp\"\n",
       true},
      {"hpcups, as a path", "*cupsFilter: \"application/vnd.cups-raster 0 /usr/lib/x/hpcups\"\n",
       true},
      {"a PCL final format",
       "*cupsFilter2: \"application/vnd.cups-raster application/vnd.hp-PCL 100 x\"\n", true},
      {"foomatic's ljet4",
       "*cupsFilter: \"application/vnd.cups-pdf 0 foomatic-rip\"\n*FoomaticIDs: Generic ljet4\n",
       true},
      {"foomatic's Postscript",
       "*cupsFilter: \"application/vnd.cups-pdf 0 foomatic-rip\"\n"
       "*FoomaticIDs: Generic Postscript\n",
       false},
      {"Gutenprint's PCL driver", "*StpDriverName: \"pcl-4\"\n", true},
      {"Gutenprint's ESC/P2 driver", "*StpDriverName: \"escp2-c20\"\n", false},
      {"CMD naming PCL", "*1284DeviceID: \"MFG:X;CMD:PJL,PCL5E,POSTSCRIPT;\"\n", true},
      {"COMMAND SET naming PCL XL", "*1284DeviceID: \"MANUFACTURER:X;COMMAND SET:PCLXL;\"\n", true},
      {"CMD of an inkjet's raster PCL", "*1284DeviceID: \"CMD:PCL3GUI,PJL;\"\n", false},
      {"CMD of PCLm", "*1284DeviceID: \"CMD:PCLM,PWGRASTER;\"\n", false},
      {"PCL only in the model's name", "*1284DeviceID: \"MDL:PCL Printer;CMD:PS;\"\n", false},
      {"a PCL filter in a comment",
       "*% *cupsFilter: \"application/vnd.cups-raster 50 rastertohp\"\n", false},
      {"no driver lines (PostScript)", "", false},
      // A printer that also lists JPEG is driverless all the same.
      {"driverless with JPEG",
       "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n"
       "*cupsFilter2: \"image/jpeg image/jpeg 0 -\"\n"
       "*cupsFilter2: \"image/png image/png 0 -\"\n",
       false},
      // Its device ID is the printer's; the queue sends what IPP takes.
      {"driverless naming PCL",
       "*1284DeviceID: \"CMD:PCL,PDF;\"\n"
       "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n",
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescriptionTakesPcl(header + c.lines + "*DefaultPageSize: Letter\n"), c.pcl)
        << c.name;
}

TEST(QueueDriver, JpegAndPngBesidePdfAreDriverlessFormats) {
  EXPECT_TRUE(DescribesDriverlessQueue(
      "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 10 -\"\n"
      "*cupsFilter2: \"image/jpeg image/jpeg 0 -\"\n*cupsFilter2: \"image/png image/png 0 -\"\n"));
}

}  // namespace
}  // namespace vorn
