// The built VornPrint against a print server without a default printer, and
// against no print server at all: only a run that needs a printer and
// chooses none fails.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "console_rig.h"
#include "print_server.h"
#include "vornprint_runner.h"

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
  const Parameters commandLines[] = {{"/f:hello.txt"}, {"/p:7", "/p:", "/f:hello.txt"}, {}};
  for (const Parameters& parameters : commandLines) {
    const std::size_t before = server.ReceivedJobCount(kAlphaRaw);
    ChildResult result = Run(parameters);
    EXPECT_EQ(MaskAddress(result.out), kBanner + kNoDefaultReport);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(server.ReceivedJobCount(kAlphaRaw), before);
  }
}

TEST_F(NoDefaultServer, PrintsOnAChosenPrinter) {
  const std::size_t before = server.ReceivedJobCount(kAlphaRaw);
  ChildResult result = Run({"/p:x", "/p:0", "/f:hello.txt"});
  EXPECT_EQ(result.out, kBanner + "Printing on Alpha_Raw, printer number 0\r\nfilename: hello.txt\r\n"
                                  "Found: " + hello + "\r\n");
  EXPECT_EQ(result.status, 0);
  ASSERT_TRUE(server.WaitForJobCount(kAlphaRaw, before + 1, 30s));
  EXPECT_EQ(server.ReceivedJobs(kAlphaRaw).back(), ExpectedListing(hello, ListingOptions{}));
}

TEST_F(NoDefaultServer, ListsPrintersAndPrintsToAFile) {
  ChildResult listed = Run({"/listprinters"});
  EXPECT_EQ(listed.out, kBanner + "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n"
                                  "\t1\tOffice_Laser\r\n\t2\tPlotter_Raw\r\n\t3\tReject_Raw\r\n");
  EXPECT_EQ(listed.status, 0);

  ChildResult toFile = Run({"/f:hello.txt", "/o:hello.pcl"});
  EXPECT_EQ(toFile.out, kBanner + "Printing to file hello.pcl\r\nfilename: hello.txt\r\n"
                                  "Found: " + hello + "\r\n");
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

}  // namespace
}  // namespace vorn::testing
