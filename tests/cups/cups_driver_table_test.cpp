// What each kind of queue is sent, decided from real driver descriptions:
// for every row, a queue of the test print server made with that driver
// (lpadmin -m), whose description the server makes with CUPS's own driver
// tools from the drivers installed (CUPS's samples, foomatic, hpcups,
// Gutenprint, cups-filters), and read back as the program reads it.
//
// Runs under a server of its own (the printserver_drivers fixture): the
// queues come and go here, and no other test sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cups/cups_destination.h"
#include "cups/cups_queue_driver.h"
#include "cups/cups_server.h"
#include "tests/support/child_process.h"

namespace vorn {
namespace {

using testing::ChildResult;
using testing::RunChild;

// Nothing listens here; no job is printed.
constexpr const char* kNoDevice = "socket://127.0.0.1:9";

// Runs lpadmin with the arguments; its output on failure, else empty.
std::string Lpadmin(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/sbin/lpadmin");
  const ChildResult result = RunChild({arguments, {}, "", std::chrono::seconds(120)});
  return result.status == 0 ? "" : "lpadmin failed: " + result.out + result.err;
}

// The queues a test made, deleted when it ends however it ends.
class Queues {
 public:
  Queues() = default;
  ~Queues() {
    for (const std::string& name : names_) Lpadmin({"-x", name});
  }
  Queues(const Queues&) = delete;
  Queues& operator=(const Queues&) = delete;

  // A queue printing to device with the driver model (none: raw); empty
  // when made, else what went wrong.
  std::string Add(const std::string& name, const std::string& model,
                  const std::string& device = kNoDevice) {
    names_.push_back(name);
    std::vector<std::string> arguments = {"-p", name, "-v", device};
    if (!model.empty()) arguments.insert(arguments.end(), {"-m", model});
    return Lpadmin(arguments);
  }
  std::string AddToClass(const std::string& member, const std::string& group) {
    if (std::find(names_.begin(), names_.end(), group) == names_.end()) names_.push_back(group);
    return Lpadmin({"-p", member, "-c", group});
  }

 private:
  std::vector<std::string> names_;
};

// The program's decision for the queue, over a connection of its own.
bool TakesPcl(const std::string& queue) {
  std::string failure;
  PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) ADD_FAILURE() << failure;
  DestinationPtr dest = GetNamedDestination(http.get(), queue);
  if (dest == nullptr) ADD_FAILURE() << "no queue " << queue;
  return http && dest && QueueTakesPcl(http, *dest);
}

struct DriverRow {
  const char* model;  // as lpinfo -m lists it
  const char* what;   // the printer and its driver
  bool pcl;
};

// PCL goes to a queue whose driver makes PCL; every other queue gets a PDF,
// which CUPS's filters turn into the printer's language.
const DriverRow kDrivers[] = {
    // CUPS's own LaserJet driver (rastertohp), as make and model names it.
    {"drv:///sample.drv/laserjet.ppd", "HP LaserJet Series PCL 4/5", true},
    {"drv:///sample.drv/generpcl.ppd", "Generic PCL Laser Printer", true},
    {"drv:///sample.drv/deskjet.ppd", "HP DeskJet Series (rastertohp)", true},
    // HP's hpcups.
    {"drv:///hpcups.drv/hp-laserjet_4000_series-pcl3.ppd", "HP LaserJet 4000, hpcups", true},
    {"drv:///hpcups.drv/hp-deskjet_400.ppd", "HP Deskjet 400, hpcups", true},
    // foomatic-rip driving Ghostscript's PCL drivers.
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Generic-PCL_5e_Printer-ljet4.ppd",
     "Generic PCL 5e, foomatic ljet4", true},
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Generic-PCL_4_Printer-laserjet.ppd",
     "Generic PCL 4, foomatic laserjet", true},
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Generic-PCL_6_PCL_XL_Printer-lj5gray.ppd",
     "Generic PCL 6, foomatic lj5gray", true},
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Generic-PCL_6_PCL_XL_Printer-pxlmono.ppd",
     "Generic PCL 6, foomatic pxlmono", true},
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Generic-PCL_5e_Printer-hpijs-pcl5e.ppd",
     "Generic PCL 5e, foomatic hpijs-pcl5e", true},
    // cups-filters' PCL 6 driver (gstopxl).
    {"lsb/usr/cupsfilters/pxlmono.ppd", "HP LaserJet Series PCL 6 CUPS", true},
    // Gutenprint's PCL driver.
    {"gutenprint.5.3://pcl-4/expert", "HP LaserJet 4, Gutenprint", true},
    // A PDF printer whose device ID names PCL among its languages.
    {"lsb/usr/cupsfilters/HP-Color_LaserJet_CM3530_MFP-PDF.ppd",
     "HP Color LaserJet CM3530 PDF, CMD:...PCLXL,PCL,PDF...", true},

    {"drv:///sample.drv/generic.ppd", "Generic PostScript Printer", false},
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/Generic-PostScript_Printer-Postscript.ppd",
     "Generic PostScript, foomatic", false},
    {"gutenprint.5.3://escp2-c20/expert", "Epson Stylus C20, Gutenprint ESC/P2", false},
    {"foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/"
     "Generic-ESC_P_Dot_Matrix_Printer-epson.ppd",
     "Generic ESC/P dot matrix, foomatic epson", false},
    {"drv:///sample.drv/epson9.ppd", "Epson 9-pin, CUPS's rastertoepson", false},
    {"drv:///sample.drv/intelbar.ppd", "Intellitech label printer", false},
    {"lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd", "Generic PDF Printer, CMD:PJL,PDF", false},
    {"lsb/usr/hplip/HP/HP-Fax-hpcups.ppd.gz", "HP Fax, hpcupsfax", false},
};

TEST(DriverTable, EachDriverGetsTheFormatItsPrinterTakes) {
  Queues queues;
  int n = 0;
  for (const DriverRow& row : kDrivers) {
    SCOPED_TRACE(std::string(row.what) + " (" + row.model + ")");
    const std::string name = "Driver_" + std::to_string(++n);
    ASSERT_EQ(queues.Add(name, row.model), "");
    EXPECT_EQ(TakesPcl(name), row.pcl);
  }
}

// A raw queue sends the bytes on unchanged: PCL to a printer on a socket or
// a local port, a PDF to an IPP printer, which most likely is driverless.
TEST(DriverTable, ARawQueueGetsPclUnlessItForwardsToAnIppPrinter) {
  struct Row {
    const char* device;
    bool pcl;
  };
  const Row rows[] = {
      {"socket://127.0.0.1:9", true},
      {"lpd://127.0.0.1/queue", true},
      {"ipp://127.0.0.1:9/ipp/print", false},
      {"ipps://127.0.0.1:9/ipp/print", false},
  };
  Queues queues;
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.device);
    const std::string name = "Raw_" + std::to_string(++n);
    ASSERT_EQ(queues.Add(name, "", row.device), "");
    EXPECT_EQ(TakesPcl(name), row.pcl);
  }
}

// A class's job goes to whichever member is free: PCL only when each takes
// it.
TEST(DriverTable, AClassGetsPclOnlyWhenEveryMemberTakesIt) {
  Queues queues;
  ASSERT_EQ(queues.Add("Member_Laser", "drv:///sample.drv/generpcl.ppd"), "");
  ASSERT_EQ(queues.Add("Member_Foomatic",
                       "foomatic-db-compressed-ppds:0/ppd/foomatic-ppd/"
                       "Generic-PCL_5e_Printer-ljet4.ppd"),
            "");
  ASSERT_EQ(queues.Add("Member_PostScript", "drv:///sample.drv/generic.ppd"), "");
  ASSERT_EQ(queues.AddToClass("Member_Laser", "Class_Pcl"), "");
  ASSERT_EQ(queues.AddToClass("Member_Foomatic", "Class_Pcl"), "");
  ASSERT_EQ(queues.AddToClass("Member_Laser", "Class_Mixed"), "");
  ASSERT_EQ(queues.AddToClass("Member_PostScript", "Class_Mixed"), "");
  EXPECT_TRUE(TakesPcl("Class_Pcl"));
  EXPECT_FALSE(TakesPcl("Class_Mixed"));
}

// The paper a PDF to the queue is laid out on: the queue's default media,
// however the administrator set it (the driver's default page size, or the
// server's media-default), with the size the server gives for it; none for
// a raw queue, whose media the server makes up.
TEST(DriverTable, TheQueuesPaperIsItsDefaultMedia) {
  struct Row {
    const char* name;
    const char* model;
    std::vector<std::string> settings;  // lpadmin -p NAME ...
    const char* paper;                  // none: the queue names none
  };
  const Row rows[] = {
      {"Paper_Letter", "drv:///sample.drv/generpcl.ppd", {}, "na_letter_8.5x11in"},
      {"Paper_A4_PageSize", "drv:///sample.drv/generpcl.ppd", {"-o", "PageSize=A4"},
       "iso_a4_210x297mm"},
      {"Paper_A4_Media", "drv:///sample.drv/generic.ppd", {"-o", "media-default=iso_a4_210x297mm"},
       "iso_a4_210x297mm"},
      {"Paper_Legal_Media", "drv:///sample.drv/generpcl.ppd",
       {"-o", "media-default=na_legal_8.5x14in"}, "na_legal_8.5x14in"},
      {"Paper_Raw", "", {}, nullptr},
  };
  Queues queues;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(queues.Add(row.name, row.model), "");
    if (!row.settings.empty()) {
      std::vector<std::string> arguments = {"-p", row.name};
      arguments.insert(arguments.end(), row.settings.begin(), row.settings.end());
      ASSERT_EQ(Lpadmin(arguments), "");
    }
    std::string failure;
    PrintServerConnection http = ConnectToPrintServer(failure);
    ASSERT_TRUE(http) << failure;
    DestinationPtr dest = GetNamedDestination(http.get(), row.name);
    ASSERT_NE(dest, nullptr);
    const std::optional<Paper> paper = QueueDefaultPaper(http, *dest);
    if (row.paper == nullptr) {
      EXPECT_FALSE(paper) << paper->name;
      continue;
    }
    ASSERT_TRUE(paper);
    const Paper expected = *PaperByName(row.paper);
    EXPECT_NEAR(paper->widthPoints, expected.widthPoints, 0.5);
    EXPECT_NEAR(paper->heightPoints, expected.heightPoints, 0.5);
    EXPECT_EQ(paper->metric, expected.metric);
  }
}

}  // namespace
}  // namespace vorn
