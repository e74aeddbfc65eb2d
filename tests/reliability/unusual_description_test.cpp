// The console program against a print server whose driver description is
// no driver's: huge or endless (read up to a bound, in bounded memory; the
// queue is then one of unknown driver and gets the PDF), trickled a byte at
// a time or cut off in the middle (given up after the server's 30 seconds
// for the whole answer, "timed out", and no job made), or interrupted by a
// signal while it is read (the run ends at once, with no job).
#include <cups/ipp.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/printserver/fake_print_server.h"
#include "tests/reliability/console_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

using namespace std::chrono_literals;
using testing::DescriptionAnswer;
using testing::ScriptedPrintServer;

const std::string kBanner = "\r\n   [son of VornList]\r\n";
// What a PCL laser's description says, over and over in the larger ones.
const std::string kPclDriverLine = "*cupsFilter: \"application/vnd.cups-raster 50 rastertohp\"\n";
constexpr std::size_t kMiB = 1 << 20;

class UnusualDriverDescription : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(dir / "small.txt") << "a small listing\r\n"; }

  static testing::PrintServerScript Script(DescriptionAnswer answer, std::string text) {
    return {{"Driver_Queue"}, true, "Generic PCL Laser Printer", answer, std::move(text), true};
  }
  ConsoleCall Call(const ScriptedPrintServer& server) const {
    ConsoleCall call;
    call.parameters = {"/p:0", "/f:small.txt"};
    call.environment = {"CUPS_SERVER=" + server.Address()};
    call.workingDirectory = dir.Path();
    call.timeLimit = 120s;
    return call;
  }
  ChildResult Run(const ScriptedPrintServer& server) {
    ChildResult result = RunChild(ConsoleRun(Call(server)));
    EXPECT_FALSE(result.timedOut) << "the program hung";
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    return result;
  }
  std::string LinesUpToFound() const {
    return kBanner +
           "Printing on Driver_Queue, printer number 0\r\nfilename: small.txt\r\n"
           "Found: " +
           dir / "small.txt" + "\r\n";
  }
  static bool MadeAJob(const ScriptedPrintServer& server) {
    for (int operation : server.Operations())
      if (operation == IPP_OP_CREATE_JOB) return true;
    return false;
  }

  testing::ScratchDir dir;
};

std::string Repeated(const std::string& line, std::size_t size) {
  std::string text;
  text.reserve(size + line.size());
  while (text.size() < size) text += line;
  return text;
}

// The first row is a PCL laser's description as it comes: read, and the PCL
// sent. A description past the bound is read no further, in memory no
// larger than a small one's run takes, and the queue gets the PDF.
TEST_F(UnusualDriverDescription, AHugeOrEndlessDescriptionIsReadToItsBoundAndTheQueueGetsAPdf) {
  struct Case {
    const char* name;
    DescriptionAnswer answer;
    std::string text;
    const char* format;
  };
  const Case cases[] = {
      {"a PCL laser's", DescriptionAnswer::kWhole, "*PPD-Adobe: \"4.3\"\n" + kPclDriverLine,
       "application/vnd.cups-raw"},
      {"huge", DescriptionAnswer::kHuge, Repeated(kPclDriverLine, 64 * 1024), "application/pdf"},
      {"endless", DescriptionAnswer::kEndless, Repeated(kPclDriverLine, 64 * 1024),
       "application/pdf"},
  };
  long smallRunKiB = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrintServer server(Script(c.answer, c.text));
    const ChildResult result = Run(server);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, LinesUpToFound());
    EXPECT_EQ(server.DocumentFormats(), std::vector<std::string>{c.format});
    // The bound, and what the connection's buffers hold beyond it.
    EXPECT_LT(server.DescriptionBytesSent(), 16 * kMiB);
    if (smallRunKiB == 0) {
      smallRunKiB = result.peakResidentKiB;
    } else {
      EXPECT_LT(result.peakResidentKiB, smallRunKiB + 32 * 1024);
    }
  }
}

// The whole answer is bounded, not each silence: a byte every two seconds
// never lets the server be silent for 30, and is cut off all the same.
TEST_F(UnusualDriverDescription, ATrickledOrStalledDescriptionIsGivenUpAfterThirtySeconds) {
  for (DescriptionAnswer answer : {DescriptionAnswer::kTrickled, DescriptionAnswer::kStalled}) {
    SCOPED_TRACE(answer == DescriptionAnswer::kTrickled ? "trickled" : "stalled");
    ScriptedPrintServer server(Script(answer, "*PPD-Adobe: \"4.3\"\n" + kPclDriverLine));
    const auto start = std::chrono::steady_clock::now();
    const ChildResult result = Run(server);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 29s);
    EXPECT_LT(waited, 45s);
    EXPECT_EQ(result.status, 1);
    ASSERT_TRUE(result.out.starts_with(LinesUpToFound())) << result.out;
    EXPECT_TRUE(IsErrorReport(result.out.substr(LinesUpToFound().size()), "EPrinter",
                              "Cannot reach the print server " + server.Address() + ": timed out"))
        << result.out;
    EXPECT_FALSE(MadeAJob(server));
  }
}

TEST_F(UnusualDriverDescription, ASignalWhileTheDescriptionIsReadEndsTheRunWithNoJob) {
  ScriptedPrintServer server(
      Script(DescriptionAnswer::kStalled, "*PPD-Adobe: \"4.3\"\n" + kPclDriverLine));
  ConsoleCall call = Call(server);
  call.atFixedTime = false;  // the signal reaches the program itself
  Child child(ConsoleRun(call));
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (server.DescriptionRequests() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(server.DescriptionRequests(), 1);
  std::this_thread::sleep_for(200ms);  // into the wait for the rest
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(child.Pid(), SIGTERM), 0);
  const ChildResult result = child.Finish();
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
  EXPECT_EQ(result.status, 128 + SIGTERM) << result.out;
  EXPECT_EQ(result.out, LinesUpToFound());
  EXPECT_FALSE(MadeAJob(server));
}

}  // namespace
}  // namespace vorn::reliability
