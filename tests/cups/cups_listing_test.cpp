// Listings printed through the test print server: what the printer receives
// is, byte for byte, the listing the reference model expects for the file,
// and a listing that fails leaves nothing behind.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/base/vorn_error.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "tests/cups/cups_test_support.h"
#include "tests/printserver/print_server.h"
#include "tests/reliability/engine_harness.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace vorn {
namespace {

using testing::FixedClock;
using testing::kJobTimeout;
using testing::MemoryFileOpener;
using testing::ReadWholeFile;
using testing::ScratchDir;
using testing::ServerJob;
using testing::TestPrintServer;

// Text with every kind of line end, tabs, form feeds, 8-bit bytes and lines
// long enough to wrap; large enough to pass the spooler's buffer many times.
std::string SampleText() {
  static const char* const kLineEnds[] = {"\r\n", "\n", "\r"};
  std::string text;
  for (int line = 0; line < 2500; ++line) {
    text += "Line " + std::to_string(line) + "\t";
    for (int i = 0; i < line % 150; ++i) text += static_cast<char>(32 + (line * 7 + i) % 224);
    text += kLineEnds[line % 3];
    if (line % 400 == 399) text += '\f';
  }
  return text;
}

// Where two byte strings first differ; npos when they are equal. Keeps a
// failure's report short where the strings are hundreds of kilobytes long.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? std::string::npos : common;
}

class CupsListingTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
  void TearDown() override { EXPECT_FALSE(UPrnRaw::JobOpen()); }

  static int IndexOf(const std::string& queue) {
    const PrinterList& printers = CupsPrinters();
    for (int i = 0; i < printers.Count(); ++i)
      if (printers.Name(i) == queue) return i;
    ADD_FAILURE() << queue << " is not in the printer list";
    return -1;
  }

  void List(const std::string& path, ListingOptions options, Spooler& spooler, FileOpener& files) {
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    VornListProcess(path, options, layout, {CupsPrinters(), spooler, clock, files});
  }

  // Prints the file on queue through CUPS and checks that the printer
  // received exactly the listing the reference model expects, as one new
  // job.
  void ExpectPrintedAsModelled(const std::string& path, ListingOptions options,
                               const std::string& queue) {
    options.PrinterIndex = IndexOf(queue);
    // The layout table's columns as they stand (List takes no paper).
    const std::string expected = reference::ExpectedJob(ReadWholeFile(path), options, path,
                                                        reference::MomentOf(clock), {0, 0});
    std::size_t before = server.ReceivedJobCount(queue);
    List(path, options, cups, posixFiles);
    ASSERT_TRUE(server.WaitForJobCount(queue, before + 1, kJobTimeout)) << queue;
    auto jobs = server.ReceivedJobs(queue);
    ASSERT_EQ(jobs.size(), before + 1) << queue;
    EXPECT_EQ(FirstDifference(jobs.back(), expected), std::string::npos)
        << queue << ": received " << jobs.back().size() << " bytes, expected " << expected.size();
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  FixedClock clock{2003, 3, 5, 14, 7};
  PosixFileOpener posixFiles;
  CupsSpooler cups;
};

TEST_F(CupsListingTest, ArrivesAtThePrinterAsModelledUnderTheJobName) {
  ScratchDir dir;
  std::string path = dir.Write("sample.txt", SampleText());
  struct Case {
    ListingVariant variant;
    bool landscape;
    bool compressed;
    const char* queue;
  };
  const Case cases[] = {
      {ListingVariant::Console, false, true, testing::kAlphaRaw},
      {ListingVariant::Window, false, false, testing::kOfficeLaser},
      {ListingVariant::Console, true, true, testing::kPlotterRaw},
  };
  for (const Case& c : cases) {
    ListingOptions options;
    options.Variant = c.variant;
    options.Landscape = c.landscape;
    options.Compressed = c.compressed;
    ExpectPrintedAsModelled(path, options, c.queue);
    std::vector<ServerJob> finished = server.FinishedJobs();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.back().queue, c.queue);
    EXPECT_EQ(finished.back().title, "sample.txt");
    EXPECT_EQ(finished.back().state, "completed");
  }
}

TEST_F(CupsListingTest, FailedListingLeavesNoJobAndTheNextListingPrints) {
  ScratchDir dir;
  std::string missing = dir / "missing.txt";
  std::string directory = dir.Path();
  std::string good = dir.Write("good.txt", "first line\r\nsecond line\r\n");
  // A file that fails half-way: the job has already sent data to the server.
  MemoryFileOpener failing;
  failing.chunkSize = 4096;
  failing.files["/src/failing.txt"] = {SampleText(), {}, 100000};
  struct Case {
    std::string path;
    FileOpener& files;
    std::string message;
  };
  const Case cases[] = {
      {missing, posixFiles, "Cannot open " + missing + ": No such file or directory"},
      {directory, posixFiles, "Cannot open " + directory + ": Not a regular file"},
      {"/src/failing.txt", failing, "Cannot read /src/failing.txt: Input/output error"},
  };
  const std::string queue = testing::kPlotterRaw;
  ListingOptions options;
  options.PrinterIndex = IndexOf(queue);
  for (const Case& c : cases) {
    std::size_t before = server.ReceivedJobCount(queue);
    EXPECT_EQ(testing::ErrorOf([&] { List(c.path, options, cups, c.files); }, kEInOutError),
              c.message);
    EXPECT_FALSE(UPrnRaw::JobOpen());
    EXPECT_TRUE(server.PendingJobs().empty()) << c.path;
    std::vector<ServerJob> finished = server.FinishedJobs();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.back().state, "canceled") << c.path;

    ExpectPrintedAsModelled(good, options, queue);
    EXPECT_EQ(server.ReceivedJobCount(queue), before + 1) << c.path;
  }
}

}  // namespace
}  // namespace vorn
