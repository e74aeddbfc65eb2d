// The built VornPrint against a print server without a default printer, and
// against no print server at all: only a run that needs a printer and
// chooses none fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"
#include "tests/printserver/print_server.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;
using console::Parameters;

const std::string kNoDefaultReport =
    "Exception EPrinter in module VornPrint at ########.\r\n"
    "There is no default printer currently selected.\r\n\r\n";

class NoDefaultServer : public ::testing::Test {
 protected:
  void SetUp() override { hello = dir.Write("cwd/hello.txt", "Hello\r\nno default here\r\n"); }

  ChildResult Run(const Parameters& parameters, std::vector<std::string> environment = {}) {
    return RunVornPrintProgram(VornPrintCall{parameters, dir / "cwd", std::move(environment)});
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir dir;
  std::string hello;
};

TEST_F(NoDefaultServer, RefusesARunThatChoosesNoPrinter) {
  struct Case {
    Parameters parameters;
    std::string report;
  };
  const Case cases[] = {
      {{"/f:hello.txt"}, kNoDefaultReport},
      {{"/p:", "/f:hello.txt"}, kNoDefaultReport},
      {{}, kNoDefaultReport},
      {{"/p:7", "/p:", "/f:hello.txt"},
       "Exception EPrinter in module VornPrint at ########.\r\n"
       "No printer is named or numbered 7; VornPrint /listprinters lists the printers.\r\n\r\n"},
  };
  for (const auto& [parameters, report] : cases) {
    const std::size_t before = server.ReceivedJobCount(kAlphaRaw);
    ChildResult result = Run(parameters);
    EXPECT_EQ(MaskAddress(result.out), kBanner + report);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(server.ReceivedJobCount(kAlphaRaw), before);
  }
}

TEST_F(NoDefaultServer, PrintsOnAChosenPrinter) {
  const std::size_t before = server.ReceivedJobCount(kAlphaRaw);
  ChildResult result = Run({"/p:x", "/p:0", "/f:hello.txt"});
  EXPECT_EQ(result.out, kBanner +
                            "Printing on Alpha_Raw, printer number 0\r\nfilename: hello.txt\r\n"
                            "Found: " +
                            hello + "\r\n");
  EXPECT_EQ(result.status, 0);
  ASSERT_TRUE(server.WaitForJobCount(kAlphaRaw, before + 1, 30s));
  EXPECT_EQ(server.ReceivedJobs(kAlphaRaw).back(), ExpectedListing(hello, ListingOptions{}));
}

TEST_F(NoDefaultServer, ListsPrintersAndPrintsToAFile) {
  ChildResult listed = Run({"/listprinters"});
  EXPECT_EQ(listed.out, kBanner +
                            "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n"
                            "\t1\tOffice_Laser\r\n\t2\tPlotter_Raw\r\n\t3\tReject_Raw\r\n");
  EXPECT_EQ(listed.status, 0);

  ChildResult toFile = Run({"/f:hello.txt", "/o:hello.pcl"});
  EXPECT_EQ(toFile.out, kBanner +
                            "Printing to file hello.pcl\r\nfilename: hello.txt\r\n"
                            "Found: " +
                            hello + "\r\n");
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(ReadWholeFile(dir / "cwd/hello.pcl"), ExpectedListing(hello, ListingOptions{}));
}

TEST_F(NoDefaultServer, ReportsAnUnreachableServerOnlyWhenAPrinterIsNeeded) {
  const std::string nowhere = "CUPS_SERVER=" + dir / "no-server.sock";
  ChildResult refused = Run({"/p:1", "/f:hello.txt"}, {nowhere});
  const std::regex report(
      "\r\n   \\[son of VornList\\]\r\n"
      "Exception EPrinter in module VornPrint at [0-9A-F]{8}\\.\r\n"
      "Cannot reach the print server [^\r\n]*no-server\\.sock[^\r\n]*\\.\r\n\r\n");
  EXPECT_TRUE(std::regex_match(refused.out, report)) << refused.out;
  EXPECT_EQ(refused.status, 1);

  ChildResult listed = Run({"/listprinters"}, {nowhere});
  EXPECT_TRUE(std::regex_match(listed.out, report)) << listed.out;
  EXPECT_EQ(listed.status, 1);

  ChildResult toFile = Run({"/f:hello.txt", "/o:hello.pcl"}, {nowhere});
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(ReadWholeFile(dir / "cwd/hello.pcl"), ExpectedListing(hello, ListingOptions{}));
}

// The default printer is the one "lpstat -d" names: LPDEST, then PRINTER,
// then a Default line of the user's lpoptions, then the server (which has
// none here). Options saved for a queue (a Dest line, as "lpoptions -p Q -o
// ..." writes it) make no default of it, and do not hide PRINTER.
TEST_F(NoDefaultServer, TheDefaultPrinterIsTheOneLpstatNames) {
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  struct Case {
    std::string lpoptions;
    std::vector<std::string> environment;
    std::string queue;  // empty: no default printer
  };
  const std::string saved =
      "Dest Plotter_Raw sides=two-sided-long-edge\nDest Reject_Raw copies=2\n";
  const Case cases[] = {
      {saved, {"PRINTER=Plotter_Raw"}, kPlotterRaw},
      {saved, {"PRINTER=Office_Laser"}, kOfficeLaser},
      {saved, {"PRINTER=plotter_raw"}, kPlotterRaw},  // as the server spells it
      {saved, {"LPDEST=Reject_Raw", "PRINTER=Plotter_Raw"}, kRejectRaw},
      {saved, {}, ""},
      {saved + "Default Office_Laser\n", {}, kOfficeLaser},
      {saved + "Default Office_Laser\n", {"PRINTER=Plotter_Raw"}, kPlotterRaw},
  };
  for (const Case& c : cases) {
    ScratchDir home;
    home.Write(".cups/lpoptions", c.lpoptions);
    std::vector<std::string> environment = c.environment;
    environment.push_back("HOME=" + home.Path());
    const std::string described = c.lpoptions + (c.environment.empty() ? "" : c.environment[0]);

    ChildRun lpstat;
    lpstat.argv = {"/usr/bin/lpstat", "-d"};
    lpstat.environment = environment;
    lpstat.environment.push_back("LC_ALL=C");
    EXPECT_EQ(RunChild(lpstat).out, c.queue.empty()
                                        ? "no system default destination\n"
                                        : "system default destination: " + c.queue + "\n")
        << described;

    ChildResult result = Run({"/f:missing.txt"}, environment);
    if (c.queue.empty()) {
      EXPECT_EQ(MaskAddress(result.out), kBanner + kNoDefaultReport) << described;
      continue;
    }
    const auto index = std::find(kQueues.begin(), kQueues.end(), c.queue) - kQueues.begin();
    EXPECT_EQ(result.out, kBanner + "Printing on " + c.queue + ", printer number " +
                              std::to_string(index) +
                              "\r\nfilename: missing.txt\r\nCannot locate missing.txt. Sorry.\r\n")
        << described;
  }
}

}  // namespace
}  // namespace vorn::testing
