// Print to file: complete listings replace the target, failed ones leave it
// as it was, devices are written in place and never removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fakes.h"
#include "formatter.h"
#include "recording_spooler.h"
#include "uprnraw.h"
#include "vorn_error.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::FixedClock;
using testing::FixedPrinterList;
using testing::MemoryFileOpener;
using testing::RecordingSpooler;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileSpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorn-file-spooler-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    files.files["/in/a.txt"].bytes = std::string(3000, 'x') + "\r\nend\r\n";
  }
  void TearDown() override {
    EXPECT_FALSE(UPrnRaw::JobOpen());
    fs::remove_all(dir);
  }

  // Prints /in/a.txt to target; returns the error message, empty on success.
  std::string PrintTo(const std::string& target) {
    ListingOptions options;
    PageLayout layout;
    FillLayoutFromTable(true, false, layout);
    try {
      VornListProcess("/in/a.txt", options, layout, {noPrinters, unusedSpooler, clock, files},
                      {target});
    } catch (const VornError& e) {
      lastType = e.TypeName();
      return e.what();
    }
    return "";
  }

  std::string RecordedListing() {
    RecordingSpooler spooler;
    FixedPrinterList printers{{"P"}, 0};
    ListingOptions options;
    PageLayout layout;
    FillLayoutFromTable(true, false, layout);
    VornListProcess("/in/a.txt", options, layout, {printers, spooler, clock, files});
    return spooler.Bytes();
  }

  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  std::string lastType;
  // With an output file the printer list and the printer spooler are unused:
  // an empty list and an index outside it would fail if they were consulted.
  FixedPrinterList noPrinters;
  RecordingSpooler unusedSpooler;
  FixedClock clock{2026, 12, 15, 9, 5};
  MemoryFileOpener files;
};

TEST_F(FileSpoolerTest, NewAndExistingFilesGetTheWholeListing) {
  const std::string expected = RecordedListing();
  ASSERT_GT(expected.size(), 3000u);
  fs::path target = dir / "out.pcl";
  EXPECT_EQ(PrintTo(target), "");
  EXPECT_EQ(ReadAll(target), expected);
  // Replacing an existing file keeps its permissions.
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms(0640));
  EXPECT_EQ(PrintTo(target), "");
  EXPECT_EQ(ReadAll(target), expected);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.pcl"});
  EXPECT_TRUE(unusedSpooler.calls.empty());
}

TEST_F(FileSpoolerTest, ALinkedTargetIsReplacedAtTheEndOfTheLink) {
  fs::path real = dir / "real.pcl", link = dir / "link.pcl";
  std::ofstream(real) << "old";
  fs::create_symlink(real, link);
  EXPECT_EQ(PrintTo(link), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(real), RecordedListing());
}

TEST_F(FileSpoolerTest, FailedListingLeavesTheTargetUnchangedAndNoTemporaryFile) {
  fs::path target = dir / "out.pcl";
  std::ofstream(target) << "precious";
  files.files["/in/a.txt"].failAfter = 2000;
  EXPECT_EQ(PrintTo(target), "Cannot read /in/a.txt: Input/output error");
  EXPECT_EQ(lastType, "EInOutError");
  EXPECT_EQ(ReadAll(target), "precious");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.pcl"});
  // And the next listing replaces it.
  files.files["/in/a.txt"].failAfter.reset();
  EXPECT_EQ(PrintTo(target), "");
  EXPECT_EQ(ReadAll(target), RecordedListing());
}

TEST_F(FileSpoolerTest, TargetsThatCannotBeCreated) {
  fs::create_directory(dir / "sub");
  struct Case {
    std::string target;
    std::string message;
  };
  const Case cases[] = {
      {"", "Cannot create : No such file or directory @ StartJob"},
      {(dir / "sub").string(), "Cannot create " + (dir / "sub").string() + ": Is a directory @ StartJob"},
      {(dir / "none" / "x.pcl").string(),
       "Cannot create " + (dir / "none" / "x.pcl").string() + ": No such file or directory @ StartJob"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintTo(c.target), c.message);
    EXPECT_EQ(lastType, "Exception");
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"sub"});
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST_F(FileSpoolerTest, DevicesAreWrittenInPlaceAndKept) {
  EXPECT_EQ(PrintTo("/dev/null"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(PrintTo("/dev/full"), "Cannot write /dev/full: No space left on device @ EndJob");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // A long listing fails already while it is written.
  files.files["/in/a.txt"].bytes = std::string(200000, 'y');
  EXPECT_EQ(PrintTo("/dev/full"), "Cannot write /dev/full: No space left on device @ WriteData");
}

TEST_F(FileSpoolerTest, FifoWithoutReaderFailsAtOnce) {
  fs::path fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(PrintTo(fifo), "Cannot create " + fifo.string() + ": No such device or address @ StartJob");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace vorn
