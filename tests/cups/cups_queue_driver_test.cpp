// The rule that tells a driverless queue from the others by its driver
// description: the final formats of its *cupsFilter2 lines are only PDF and
// raster images. No print server: the descriptions are the test's.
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

}  // namespace
}  // namespace vorn
