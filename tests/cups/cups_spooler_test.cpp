// The raw spooler on the test print server: printers it does not know,
// queues that refuse jobs, and writes of every size reaching the printer as
// the same byte sequence.
#include <gtest/gtest.h>

#include <clocale>

#include "cups/cups_spooler.h"
#include "engine/base/vorn_error.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "tests/cups/cups_test_support.h"
#include "tests/printserver/print_server.h"
#include "tests/support/fakes.h"

namespace vorn {
namespace {

using testing::ErrorOf;
using testing::FixedClock;
using testing::FixedPrinterList;
using testing::kJobTimeout;
using testing::MemoryFileOpener;
using testing::TestPrintServer;

class CupsSpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
  void TearDown() override { EXPECT_FALSE(UPrnRaw::JobOpen()); }

  // Lists a small file on the printer named printerName, through the engine.
  void ListOn(const std::string& printerName) {
    FixedPrinterList printers({printerName}, 0);
    ListingOptions options;
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    VornListProcess("/src/a.txt", options, layout, {printers, cups, clock, files});
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  FixedClock clock{2003, 3, 5, 14, 7};
  MemoryFileOpener files;
  CupsSpooler cups;
};

TEST_F(CupsSpoolerTest, UnknownPrinterCannotBeOpened) {
  files.files["/src/a.txt"] = {"text\r\n", {}, {}};
  for (const std::string name : {"No_Such_Queue", "alpha_raw_typo", ""}) {
    EXPECT_EQ(ErrorOf([&] { ListOn(name); }, kException),
              "OpenPrinter()=False @ StartJob with PrinterName:'" + name + "'");
    EXPECT_FALSE(UPrnRaw::JobOpen());
  }
  EXPECT_TRUE(server.PendingJobs().empty());
}

TEST_F(CupsSpoolerTest, QueueThatRejectsJobsRefusesTheDocumentAndQueuesNothing) {
  files.files["/src/a.txt"] = {"text\r\n", {}, {}};
  const std::string queue = testing::kRejectRaw;
  std::size_t finishedBefore = server.FinishedJobs().size();
  std::size_t receivedBefore = server.ReceivedJobCount(queue);
  server.RejectJobs(queue);
  std::string message = ErrorOf([&] { ListOn(queue); }, kException);
  server.AcceptJobs(queue);
  // The usual text, and the server's reason after it.
  EXPECT_EQ(message,
            "StartDocPrinter() API failed @ StartJob: Destination \"Reject_Raw\" is not "
            "accepting jobs.");
  EXPECT_TRUE(server.PendingJobs().empty());
  EXPECT_EQ(server.FinishedJobs().size(), finishedBefore);

  // Accepting again, the queue prints the next listing.
  ListOn(queue);
  EXPECT_TRUE(server.WaitForJobCount(queue, receivedBefore + 1, kJobTimeout));
  EXPECT_EQ(server.ReceivedJobCount(queue), receivedBefore + 1);
}

// Byte number position of the written sequence: a hash of the position, so
// that a lost, repeated or reordered piece of any size shows.
char ByteAt(std::size_t position) {
  return static_cast<char>((static_cast<std::uint32_t>(position) * 2654435761u) >> 24);
}

// Writes in pieces of the given sizes, cycling through them until total
// bytes are written; returns what was written.
std::string WriteInPieces(const std::vector<std::int32_t>& sizes, std::size_t total) {
  std::string written;
  std::string piece;
  for (std::size_t i = 0; written.size() < total; ++i) {
    std::int32_t size = sizes[i % sizes.size()];
    piece.resize(static_cast<std::size_t>(size));
    for (std::size_t k = 0; k < piece.size(); ++k) piece[k] = ByteAt(written.size() + k);
    UPrnRaw::WriteData(piece.data(), size);
    written += piece;
  }
  return written;
}

TEST_F(CupsSpoolerTest, WritesOfEverySizeReachThePrinterAsTheSameByteSequence) {
  struct Case {
    std::vector<std::int32_t> sizes;
    std::size_t total;
  };
  const Case cases[] = {
      {{1}, 300000},                                   // one byte at a time
      {{1, 0, 7, 65535, 0, 65536, 70000, 3}, 400000},  // around and above the buffer's size
      {{0, 1}, 1},                                     // a job of one byte
  };
  const std::string queue = testing::kAlphaRaw;
  for (const Case& c : cases) {
    std::size_t before = server.ReceivedJobCount(queue);
    UPrnRaw::StartJob(cups, queue, "VornPrint Job");
    UPrnRaw::WriteData("", 0);
    std::string written = WriteInPieces(c.sizes, c.total);
    UPrnRaw::EndPage();
    UPrnRaw::EndJob();
    ASSERT_TRUE(server.WaitForJobCount(queue, before + 1, kJobTimeout));
    auto jobs = server.ReceivedJobs(queue);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().size(), written.size());
    EXPECT_TRUE(jobs.back() == written) << "the bytes differ";
  }
}

// The server takes a document only at its end, and refuses one without any
// data: the refusal is reported, and the refused job is not left queued.
TEST_F(CupsSpoolerTest, DocumentRefusedAtItsEndIsReportedAndCancelled) {
  const std::string queue = testing::kAlphaRaw;
  std::size_t before = server.ReceivedJobCount(queue);
  UPrnRaw::StartJob(cups, queue, "VornPrint Job");
  UPrnRaw::WriteData("", 0);
  EXPECT_EQ(ErrorOf([] { UPrnRaw::EndJob(); }, kException), "EndDocPrinter() API failed @ EndJob");
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_TRUE(server.PendingJobs().empty());
  std::vector<testing::ServerJob> finished = server.FinishedJobs();
  ASSERT_FALSE(finished.empty());
  EXPECT_EQ(finished.back().state, "canceled");

  // The spooler is free for the next job.
  UPrnRaw::StartJob(cups, queue, "VornPrint Job");
  UPrnRaw::WriteData("x", 1);
  UPrnRaw::EndJob();
  ASSERT_TRUE(server.WaitForJobCount(queue, before + 1, kJobTimeout));
  EXPECT_EQ(server.ReceivedJobs(queue).back(), "x");
}

}  // namespace
}  // namespace vorn
