// A 2 GB file through the console program to /dev/null: it is streamed, so
// the program's peak memory is that of a small listing, give or take the
// allocator's own growth. And a million pages to PDF: the PDF writer keeps
// nothing per page in memory.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/reliability/console_harness.h"
#include "tests/support/child_process.h"

namespace vorn::reliability {
namespace {

namespace fs = std::filesystem;

TEST(HugeFile, TwoGigabytesAreStreamedInConstantMemory) {
  char pattern[] = "/tmp/vorn-huge-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string small = dir + "/small.txt", huge = dir + "/huge.txt";
  {
    int fd = ::open(small.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "one line\r\n", 10), 10);
    ::close(fd);
  }
  {
    // Sparse: text at the start, in the middle and at the end, NUL bytes
    // between (which take no column: each stretch is one long row).
    constexpr off_t kSize = 2LL * 1024 * 1024 * 1024;
    int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);
    const std::string lines = "first line\r\nsecond\tline\r\n";
    for (off_t at : {off_t{0}, kSize / 2, kSize - static_cast<off_t>(lines.size())})
      ASSERT_EQ(::pwrite(fd, lines.data(), lines.size(), at), static_cast<ssize_t>(lines.size()));
    ::close(fd);
  }

  auto run = [&](const std::string& file) {
    ConsoleCall call;
    call.parameters = {"/f:" + file, "/o:/dev/null"};
    call.timeLimit = std::chrono::seconds(1500);
    // AddressSanitizer holds freed memory back for a while (256 MB by
    // default); the program makes a page header for each of the 200000-odd
    // pages, and that would count as its own. A small quarantine keeps the
    // measure on what the program keeps.
    call.sanitizerOptions = "quarantine_size_mb=16";
    ChildResult result = RunChild(ConsoleRun(call));
    EXPECT_FALSE(result.timedOut) << file;
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, LinesUpToFound("/dev/null", file, file));
    return result.peakResidentKiB;
  };
  const long baseline = run(small);
  const long peak = run(huge);
  fs::remove_all(dir);
  std::printf("peak resident memory: %ld KiB for one line, %ld KiB for 2 GB\n", baseline, peak);
  // Without streaming the file alone would take 2 GB.
  EXPECT_LT(peak - baseline, 64 * 1024)
      << "baseline " << baseline << " KiB, peak " << peak << " KiB";
}

// 1 MiB of form feeds: a page each, every one with its header.
TEST(HugeFile, AMillionPagesToPdfTakeNoMoreMemoryThanAThousand) {
  char pattern[] = "/tmp/vorn-pages-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  auto run = [&](std::size_t formFeeds) {
    const std::string text = dir + "/feeds.txt", pdf = dir + "/feeds.pdf";
    {
      std::FILE* file = std::fopen(text.c_str(), "wb");
      EXPECT_NE(file, nullptr);
      if (file == nullptr) return 0L;
      const std::string feeds(formFeeds, '\f');
      std::fwrite(feeds.data(), 1, feeds.size(), file);
      std::fclose(file);
    }
    ConsoleCall call;
    call.parameters = {"/f:" + text, "/o:" + pdf};
    call.timeLimit = std::chrono::seconds(1500);
    // What AddressSanitizer holds would count as the program's: freed
    // memory (every page frees some) and the stacks it keeps for each of
    // the writer's threads, which fill as the pages go by.
    call.sanitizerOptions =
        "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:detect_stack_use_after_return=0";
    const ChildResult result = RunChild(ConsoleRun(call));
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    EXPECT_EQ(result.status, 0) << result.out;
    const ChildResult info = RunChild({{"/usr/bin/pdfinfo", pdf}});
    const std::size_t at = info.out.find("Pages:");
    EXPECT_NE(at, std::string::npos) << info.out << info.err;
    if (at != std::string::npos) {
      EXPECT_EQ(std::stoul(info.out.substr(at + 6)), formFeeds) << info.out;
    }
    fs::remove(pdf);
    return result.peakResidentKiB;
  };
  const long thousand = run(1000);
  const long million = run(1 << 20);
  fs::remove_all(dir);
  std::printf("peak resident memory to PDF: %ld KiB for 1000 pages, %ld KiB for 1048576\n",
              thousand, million);
  // 20 bytes a page would be 20 MB.
  EXPECT_LT(million - thousand, 8 * 1024)
      << "1000 pages " << thousand << " KiB, a million " << million << " KiB";
}

}  // namespace
}  // namespace vorn::reliability
