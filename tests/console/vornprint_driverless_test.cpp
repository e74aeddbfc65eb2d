// The built VornPrint against the driverless test print server: each queue
// gets what it takes (a raw queue and the PCL driver's the PCL, byte for
// byte; the driverless queue a PDF on its default paper), /pdf sends a PDF
// whatever the queue, /pcl is refused for a queue that takes no PCL, and a
// job the queue refuses is reported, never passed off as printed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"
#include "tests/printserver/print_server.h"
#include "tests/support/pdf_reading.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;
using console::Parameters;

constexpr auto kJobTimeout = 60s;
const std::string kLetter = "612 x 792 pts (letter)";
const std::string kA4 = "595.276 x 841.89 pts (A4)";

// kPostScript: a PDF, as the PostScript driver's filters made it PostScript.
enum class Arrives { kPcl, kPdf, kPostScript };

// The driverless server's queues, as the program numbers them.
struct Queue {
  const char* name;
  int number;
};
constexpr Queue kRaw{kAlphaRaw, 0}, kDriverless{kEverywhere, 1}, kPclDriver{kOfficeLaser, 2},
    kPhoto{kPhotoEverywhere, 4}, kMixedClass{kPoolMixed, 6}, kPostScript{kPostScriptGeneric, 7};

struct DriverlessCase {
  std::string name;
  Parameters switches;  // the printer's and the file's come first
  Queue queue;
  Arrives arrives;
  std::string pageSize = "";  // of a PDF, as pdfinfo has it
};

void PrintTo(const DriverlessCase& c, std::ostream* os) { *os << c.name; }

class DriverlessRun : public ::testing::Test {
 protected:
  void SetUp() override { hello = dir.Write("hello.txt", "Hello, printer\r\n\tindented\r\n"); }

  // Prints hello.txt with the parameters, the system's paper A4.
  ChildResult Print(const Parameters& parameters) {
    return RunVornPrintProgram(VornPrintCall{parameters, dir.Path(), {"PAPERSIZE=a4"}});
  }
  std::string LinesUpToFound(const Queue& queue) const {
    return kBanner + "Printing on " + queue.name + ", printer number " +
           std::to_string(queue.number) + "\r\nfilename: hello.txt\r\nFound: " + hello + "\r\n";
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir dir;
  std::string hello;
};

class DriverlessServer : public DriverlessRun,
                         public ::testing::WithParamInterface<DriverlessCase> {};

TEST_P(DriverlessServer, SendsEachQueueWhatItTakes) {
  const DriverlessCase& c = GetParam();
  const std::size_t before = server.ReceivedJobCount(c.queue.name);
  Parameters parameters = {"/f:hello.txt"};
  parameters.insert(parameters.end(), c.switches.begin(), c.switches.end());
  const ChildResult result = Print(parameters);
  EXPECT_EQ(result.out, LinesUpToFound(c.queue));
  EXPECT_EQ(result.status, 0);

  ASSERT_TRUE(server.WaitForJobCount(c.queue.name, before + 1, kJobTimeout));
  ASSERT_FALSE(server.FinishedJobs().empty());
  const ServerJob job = server.FinishedJobs().back();
  EXPECT_EQ(job.queue, c.queue.name);
  EXPECT_EQ(job.title, "hello.txt");
  EXPECT_EQ(job.state, "completed");
  EXPECT_EQ(server.ReceivedJobCount(c.queue.name), before + 1);
  if (c.arrives == Arrives::kPcl) {
    ListingOptions options;
    options.Variant = ListingVariant::Console;
    // Laid out for the queue's paper: a raw queue names none, so the
    // system's A4; a driver's queue its default media, Letter.
    const bool raw = std::string_view(c.queue.name) == kRaw.name;
    const std::array<int, 2> paper =
        raw ? std::array<int, 2>{reference::kA4WidthDots[0], reference::kA4WidthDots[1]}
            : std::array<int, 2>{reference::kLetterWidthDots[0], reference::kLetterWidthDots[1]};
    EXPECT_EQ(server.ReceivedJobs(c.queue.name).back(), ExpectedListing(hello, options, paper));
  }
  if (c.arrives == Arrives::kPostScript) {
    const std::string received = server.ReceivedJobs(c.queue.name).back();
    EXPECT_TRUE(received.starts_with("%!PS")) << received.substr(0, 64);
  }
  if (c.arrives == Arrives::kPdf) {
    const std::string received = server.ReceivedJobFiles(c.queue.name).back();
    const PdfReading pdf = ReadPdf(received);
    EXPECT_TRUE(pdf.accepted) << received;
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.pageSize, c.pageSize);
    // The header, with as much of the path as it has room for; its last
    // columns lie beyond the logical page of paper narrower than Letter, where
    // a printer clips them.
    const std::string header = pdf.text.substr(0, pdf.text.find('\n'));
    EXPECT_TRUE(header.starts_with("File: /") && header.find("/hello.txt ") != std::string::npos)
        << header;
    if (c.pageSize.starts_with("612 x")) {
      EXPECT_TRUE(header.ends_with("Page 1")) << header;
    }
    EXPECT_NE(pdf.text.find("1: Hello, printer"), std::string::npos) << pdf.text;
  }
  EXPECT_TRUE(server.PendingJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Queues, DriverlessServer,
    ::testing::Values(
        DriverlessCase{"raw queue gets the PCL", {"/p:alpha"}, kRaw, Arrives::kPcl},
        DriverlessCase{"PCL driver gets the PCL", {"/p:office"}, kPclDriver, Arrives::kPcl},
        // The queue's paper, not the system's.
        DriverlessCase{
            "driverless queue gets a PDF", {"/p:every"}, kDriverless, Arrives::kPdf, kLetter},
        DriverlessCase{"default printer driverless", {}, kDriverless, Arrives::kPdf, kLetter},
        // It lists JPEG too, which once made it a queue for PCL.
        DriverlessCase{"driverless queue with JPEG gets a PDF",
                       {"/p:photo_e"},
                       kPhoto,
                       Arrives::kPdf,
                       kLetter},
        // Ghostscript would stop at the PCL; CUPS's filters make the PDF
        // PostScript.
        DriverlessCase{
            "PostScript driver gets a PDF", {"/p:postscript"}, kPostScript, Arrives::kPostScript},
        DriverlessCase{"media over the queue's paper",
                       {"/p:every", "/media:A4"},
                       kDriverless,
                       Arrives::kPdf,
                       kA4},
        // A raw queue names no paper: the system's.
        DriverlessCase{"pdf to a raw queue", {"/p:alpha", "/pdf"}, kRaw, Arrives::kPdf, kA4},
        DriverlessCase{"pdf on legal to a raw queue",
                       {"-PDF", "/p:alpha", "/media:legal"},
                       kRaw,
                       Arrives::kPdf,
                       "612 x 1008 pts"},
        DriverlessCase{"pcl to a raw queue", {"/p:alpha", "/pcl"}, kRaw, Arrives::kPcl}));

// A queue that refuses jobs: the run ends in an error report with status 1,
// and no job is left or printed, for the PDF as for the PCL.
TEST_F(DriverlessRun, ARefusedJobIsReportedNeverPassedOffAsPrinted) {
  struct Case {
    Queue queue;
    const char* choice;
  };
  for (const Case& c : {Case{kDriverless, "/p:every"}, Case{kPclDriver, "/pcl"},
                        Case{kRaw, "/p:alpha"}, Case{kRaw, "/pdf"}}) {
    SCOPED_TRACE(std::string(c.queue.name) + " " + c.choice);
    const std::size_t received = server.ReceivedJobCount(c.queue.name);
    const std::size_t finished = server.FinishedJobs().size();
    server.RejectJobs(c.queue.name);
    const ChildResult result = Print({"/f:hello.txt", "/p:" + std::string(c.queue.name), c.choice});
    server.AcceptJobs(c.queue.name);
    EXPECT_EQ(MaskAddress(result.out),
              LinesUpToFound(c.queue) +
                  "Exception Exception in module VornPrint at ########.\r\n"
                  "StartDocPrinter() API failed @ StartJob: Destination \"" +
                  c.queue.name + "\" is not accepting jobs.\r\n\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(server.PendingJobs().empty());
    EXPECT_EQ(server.FinishedJobs().size(), finished);
    EXPECT_EQ(server.ReceivedJobCount(c.queue.name), received);
  }
}

// A class whose members are the PCL laser and the PostScript printer: its
// job may go to either, so it is a PDF, which reaches the member in its own
// language; never the PCL listing.
TEST_F(DriverlessRun, AClassWithAMemberThatTakesNoPclGetsAPdf) {
  const std::size_t laser = server.ReceivedJobCount(kOfficeLaser);
  const std::size_t postScript = server.ReceivedJobCount(kPostScriptGeneric);
  const ChildResult result = Print({"/f:hello.txt", "/p:pool"});
  EXPECT_EQ(result.out, LinesUpToFound(kMixedClass));
  EXPECT_EQ(result.status, 0);
  const auto arrived = [&] {
    return server.ReceivedJobCount(kOfficeLaser) + server.ReceivedJobCount(kPostScriptGeneric) >
           laser + postScript;
  };
  const auto deadline = std::chrono::steady_clock::now() + kJobTimeout;
  while (!(arrived() && server.PendingJobs().empty()) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(arrived());
  const char* member =
      server.ReceivedJobCount(kOfficeLaser) > laser ? kOfficeLaser : kPostScriptGeneric;
  const std::string received = server.ReceivedJobs(member).back();
  ListingOptions options;
  options.Variant = ListingVariant::Console;
  EXPECT_NE(received, ExpectedListing(hello, options)) << member;
  // The laser's driver makes PCL raster of the PDF; the other PostScript.
  if (member == kOfficeLaser)
    EXPECT_NE(received.find("\x1b*r"), std::string::npos) << "no raster graphics";
  else
    EXPECT_TRUE(received.starts_with("%!PS")) << received.substr(0, 64);
  ASSERT_FALSE(server.FinishedJobs().empty());
  EXPECT_EQ(server.FinishedJobs().back().state, "completed");
}

// PCL asked for a queue that takes none (its printer would refuse the raw
// document while CUPS says completed) is refused before any job is made.
TEST_F(DriverlessRun, PclForAQueueThatTakesNoneIsRefusedBeforeAnyJob) {
  const std::size_t received = server.ReceivedJobCount(kEverywhere);
  const std::size_t finished = server.FinishedJobs().size();
  const ChildResult result = Print({"/f:hello.txt", "/p:every", "/pcl"});
  EXPECT_EQ(MaskAddress(result.out),
            LinesUpToFound(kDriverless) +
                "Exception EPrinter in module VornPrint at ########.\r\n"
                "Everywhere does not print PCL; send the listing as a PDF (/pdf), or leave the "
                "choice to VornPrint.\r\n\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(server.PendingJobs().empty());
  EXPECT_EQ(server.FinishedJobs().size(), finished);
  EXPECT_EQ(server.ReceivedJobCount(kEverywhere), received);
}

}  // namespace
}  // namespace vorn::testing
