// The built VornPrint where CUPS finds printers on the network: run inside
// the driverless server's namespace, whose DNS-SD announces Air_Everywhere
// (no queue) and Everywhere (a queue of the same name). The list is what
// lpstat -e lists there, each name once; a whole name wins over part of an
// earlier one; a job to the found printer reaches it through the temporary
// queue cupsd makes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"
#include "tests/printserver/print_server.h"
#include "tests/support/pdf_reading.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;
using console::Parameters;

class DiscoveredPrinter : public ::testing::Test {
 protected:
  void SetUp() override { hello = dir.Write("hello.txt", "Hello, found printer\r\n"); }
  // Later tests of the server expect its own queues only.
  void TearDown() override { server.DeleteQueue(kAirEverywhere); }

  ChildResult Run(const Parameters& parameters) {
    return RunVornPrintProgram(VornPrintCall{parameters, dir.Path(), {"PAPERSIZE=a4"}});
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir dir;
  std::string hello;
};

TEST_F(DiscoveredPrinter, ListsWhatLpstatListsEachNameOnce) {
  const ChildResult lpstat = RunChild(ChildRun{{"/usr/bin/lpstat", "-e"}});
  // Air_Everywhere and Photo are printers found on the network, with no
  // queue of their name; Photo is the printer of the Photo_ queues.
  EXPECT_EQ(lpstat.out,
            "Air_Everywhere\nAlpha_Raw\nEverywhere\nOffice_Laser\nPhoto\nPhoto_Driverless\n"
            "Photo_Everywhere\nPlotter_Raw\nPool_Mixed\nPostScript_Generic\nReject_Raw\n");
  const ChildResult result = Run({"/listprinters"});
  EXPECT_EQ(result.out, kBanner +
                            "Legal printers are as follows:\r\n\t0\tAir_Everywhere\r\n"
                            "\t1\tAlpha_Raw\r\n\t2\tEverywhere\r\n\t3\tOffice_Laser\r\n"
                            "\t4\tPhoto\r\n\t5\tPhoto_Driverless\r\n\t6\tPhoto_Everywhere\r\n"
                            "\t7\tPlotter_Raw\r\n\t8\tPool_Mixed\r\n\t9\tPostScript_Generic\r\n"
                            "\t10\tReject_Raw\r\n");
  EXPECT_EQ(result.status, 0);
}

TEST_F(DiscoveredPrinter, AWholeNameWinsOverPartOfAnEarlierName) {
  struct Case {
    std::string value;
    std::string chosen;
  };
  for (const Case& c : {Case{"Everywhere", "Everywhere, printer number 2"},
                        Case{"EVERYWHERE", "Everywhere, printer number 2"},
                        Case{"every", "Air_Everywhere, printer number 0"},
                        Case{"0", "Air_Everywhere, printer number 0"}}) {
    const ChildResult result = Run({"/p:" + c.value, "/f:absent.txt"});
    EXPECT_EQ(result.out, kBanner + "Printing on " + c.chosen +
                              "\r\nfilename: absent.txt\r\nCannot locate absent.txt. Sorry.\r\n")
        << c.value;
    EXPECT_EQ(result.status, 0);
  }
}

TEST_F(DiscoveredPrinter, PrintsThroughTheTemporaryQueue) {
  const std::size_t before = server.ReceivedJobCount(kAirEverywhere);
  const ChildResult result = Run({"/p:air_everywhere", "/f:hello.txt"});
  EXPECT_EQ(result.out, kBanner +
                            "Printing on Air_Everywhere, printer number 0\r\n"
                            "filename: hello.txt\r\nFound: " +
                            hello + "\r\n");
  EXPECT_EQ(result.status, 0);
  ASSERT_TRUE(server.WaitForJobCount(kAirEverywhere, before + 1, 60s));
  const ServerJob job = server.FinishedJobs().back();
  EXPECT_EQ(job.queue, kAirEverywhere);
  EXPECT_EQ(job.state, "completed");
  // A driverless printer: the listing arrives as a PDF, its text intact.
  const std::string document = server.ReceivedJobFiles(kAirEverywhere).back().string();
  EXPECT_TRUE(document.ends_with(".pdf")) << document;
  EXPECT_NE(ReadPdf(document).text.find("Hello, found printer"), std::string::npos);
}

}  // namespace
}  // namespace vorn::testing
