// Failure injection over a whole small listing: the spooler refuses the job,
// every single write in turn, or the end of the document; the file fails to
// open, or fails at every single read in turn. Each time the error is the one
// the engine's error table gives, nothing more is sent after it, the file is
// closed, the job abandoned, the raw spool unit Idle, no file descriptor is
// left behind, and the next listing of the same process prints in full.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/base/vorn_error.h"
#include "engine/job/file_spooler.h"
#include "engine/job/uprnraw.h"
#include "engine/text/file_reader.h"
#include "tests/reliability/engine_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reference {
namespace {

namespace fs = std::filesystem;
using Writes = std::vector<std::string>;

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

bool IsPrefix(const Writes& part, const Writes& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Three pages' worth of features in a few hundred bytes: a page that ends
// inside a wrapped line (the window variant sends the macro again there), a
// tab, a lone CR, a form feed, no line end at the end.
std::string SmallListing() {
  std::string text;
  for (int i = 0; i < 77; ++i) text += "line\n";
  text += std::string(130, 'w') + "\ttab\r\n";
  text += "cr\rkept\f";
  text += "after the form feed";
  return text;
}

// The program's conventions and how the text is read; read as UTF-8 the
// text ends in characters of several bytes, which a failed read cuts apart.
struct Variant {
  bool window;
  Settings::Encoding encoding;
  const char* name;
};

class FailureInjection : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C");
    settings.window = GetParam().window;
    settings.encoding = GetParam().encoding;
    if (settings.encoding != Settings::Encoding::Bytes)
      input += "\nGr\u00fc\u00dfe \u2500\u253c\u2500 \u20ac \u263a";
    harness.files.chunkSize = 1;  // one read per byte: read N is byte N
    harness.List(input, settings, path, moment);
    good = harness.spooler.writes;
    ASSERT_EQ(FirstDifference(good, ExpectedWrites(input, settings, path, moment)), "");
  }

  // Lists the input again with the failure that arrange sets up; returns the
  // error as "type: message".
  std::string FailedListing(const std::function<void()>& arrange) {
    harness.spooler.Reset();
    harness.files.files[path] = {input, {}, {}};
    arrange();
    ListingOptions options = OptionsFor(settings);
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    try {
      VornListProcess(path, options, layout,
                      {harness.printers, harness.spooler, harness.clock, harness.files});
    } catch (const VornError& e) {
      return e.TypeName() + ": " + e.what();
    }
    return "no error";
  }

  // What must hold after any failure, and the next listing must print whole.
  void ExpectCleanedUp(bool jobWasStarted, const std::string& context) {
    EXPECT_FALSE(UPrnRaw::JobOpen()) << context;
    EXPECT_EQ(harness.files.openReaders, 0) << context;
    EXPECT_EQ(harness.spooler.completedDocuments, 0) << context;
    EXPECT_EQ(harness.spooler.abandoned, jobWasStarted ? 1 : 0) << context;
    EXPECT_FALSE(harness.spooler.open) << context;
    harness.List(input, settings, path, moment);
    EXPECT_EQ(harness.spooler.writes, good) << "the listing after " << context;
  }

  Settings settings;
  std::string input = SmallListing();
  const std::string path = "/home/user/src/small.txt";
  const Moment moment;
  EngineHarness harness;
  Writes good;
};

TEST_P(FailureInjection, RefusedAtEveryWrite) {
  ASSERT_GT(good.size(), 400u);
  for (std::size_t n = 1; n <= good.size(); ++n) {
    const std::string context = "write " + std::to_string(n);
    EXPECT_EQ(FailedListing([&] { harness.spooler.failAtWrite = static_cast<int>(n); }),
              "Exception: WritePrinter() API failed @ WriteData")
        << context;
    // Nothing is sent after the refused write.
    EXPECT_EQ(harness.spooler.writes, Writes(good.begin(), good.begin() + (n - 1))) << context;
    ExpectCleanedUp(true, context);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST_P(FailureInjection, FailedAtEveryRead) {
  std::size_t previous = 0;
  // Read n fails after n bytes were read, up to the read that would find
  // the end of the file.
  for (std::size_t n = 0; n <= input.size(); ++n) {
    const std::string context = "read " + std::to_string(n);
    EXPECT_EQ(FailedListing([&] { harness.files.files[path].failAfter = n; }),
              "EInOutError: Cannot read " + path + ": Input/output error")
        << context;
    const Writes sent = harness.spooler.writes;
    EXPECT_TRUE(IsPrefix(sent, good)) << context;
    // A failure before the last byte stops the listing short of it.
    if (n < input.size()) {
      EXPECT_LT(sent.size(), good.size()) << context;
    }
    EXPECT_GE(sent.size(), previous) << context;
    previous = sent.size();
    ExpectCleanedUp(true, context);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST_P(FailureInjection, RefusedAtStartAtOpenAndAtTheEnd) {
  struct Case {
    std::function<void()> arrange;
    std::string error;
    bool jobStarted;
    std::size_t writesSent;  // how much of the good listing went out
  };
  auto beforeFirstHeader = static_cast<std::size_t>(
      std::find_if(good.begin(), good.end(),
                   [](const std::string& w) { return w.rfind("  File: ", 0) == 0; }) -
      good.begin());
  const Case cases[] = {
      {[&] { harness.spooler.knownPrinters = {"Laser"}; },
       "Exception: OpenPrinter()=False @ StartJob with PrinterName:'Alpha'", false, 0},
      {[&] { harness.spooler.refuseDocument = true; },
       "Exception: StartDocPrinter() API failed @ StartJob", false, 0},
      {[&] { harness.files.files[path].openError = "Permission denied"; },
       "EInOutError: Cannot open " + path + ": Permission denied", true, beforeFirstHeader},
      {[&] { harness.files.files.erase(path); },
       "EInOutError: Cannot open " + path + ": No such file or directory", true, beforeFirstHeader},
      {[&] { harness.spooler.failAtEndDoc = true; },
       "Exception: EndDocPrinter() API failed @ EndJob", true, good.size()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailedListing(c.arrange), c.error);
    EXPECT_EQ(harness.spooler.writes, Writes(good.begin(), good.begin() + c.writesSent)) << c.error;
    ExpectCleanedUp(c.jobStarted, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, FailureInjection,
                         ::testing::Values(Variant{false, Settings::Encoding::Bytes, "Console"},
                                           Variant{true, Settings::Encoding::Bytes, "Window"},
                                           Variant{false, Settings::Encoding::Utf8, "ConsoleUtf8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same with the real file reader and real output files: every
// descriptor the engine opened is closed again, whichever way it failed.
class RealFilesFailureInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C");
    source = dir + "/small.txt";
    std::ofstream(source, std::ios::binary) << SmallListing();
  }
  std::string List(const std::string& file, const ListingDestination& destination = {}) {
    ListingOptions options = OptionsFor(Settings{});
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    try {
      VornListProcess(file, options, layout, {printers, spooler, harness.clock, opener},
                      destination);
    } catch (const VornError& e) {
      return e.what();
    }
    return "";
  }

  EngineHarness harness;
  testing::FixedPrinterList printers{{"Alpha"}, 0};
  testing::RecordingSpooler spooler;
  PosixFileOpener opener;
  testing::ScratchDir scratch;
  const std::string dir = scratch.Path();
  std::string source;
};

TEST_F(RealFilesFailureInjection, NoDescriptorLeftAfterAFailureAtAnyWrite) {
  ASSERT_EQ(List(source), "");
  const std::size_t total = spooler.writes.size();
  const int before = OpenDescriptors();
  for (std::size_t n = 1; n <= total; ++n) {
    spooler.Reset();
    spooler.failAtWrite = static_cast<int>(n);
    ASSERT_EQ(List(source), "WritePrinter() API failed @ WriteData") << n;
    ASSERT_EQ(OpenDescriptors(), before) << "after a failure at write " << n;
  }
  spooler.Reset();
  EXPECT_EQ(List(source), "");
  EXPECT_EQ(spooler.writes.size(), total);
}

TEST_F(RealFilesFailureInjection, NoDescriptorLeftByFilesThatCannotBeOpenedOrRead) {
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file, error;
  };
  const Case cases[] = {
      {dir, "Cannot open " + dir + ": Not a regular file"},
      {fifo, "Cannot open " + fifo + ": Not a regular file"},  // and no hang
      {"/dev/zero", "Cannot open /dev/zero: Not a regular file"},
      {dir + "/missing", "Cannot open " + dir + "/missing: No such file or directory"},
      {source + "/below", "Cannot open " + source + "/below: Not a directory"},
      // A regular file whose first read fails: the process's memory, read
      // from address 0.
      {"/proc/self/mem", "Cannot read /proc/self/mem: Input/output error"},
  };
  const int before = OpenDescriptors();
  for (const auto& c : cases) {
    spooler.Reset();
    EXPECT_EQ(List(c.file), c.error);
    EXPECT_EQ(OpenDescriptors(), before) << c.file;
    EXPECT_FALSE(UPrnRaw::JobOpen());
    EXPECT_EQ(spooler.abandoned, 1);
  }
}

TEST_F(RealFilesFailureInjection, NoDescriptorOrTemporaryFileLeftByOutputFilesThatFail) {
  // A listing larger than the file layer's buffer fails inside a write, a
  // small one only when the document ends.
  const std::string large = dir + "/large.txt";
  std::ofstream(large, std::ios::binary) << std::string(200000, 'x');
  const std::string fifo = dir + "/out-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file, target, error;
  };
  const Case cases[] = {
      {source, "/dev/full", "Cannot write /dev/full: No space left on device @ EndJob"},
      {large, "/dev/full", "Cannot write /dev/full: No space left on device @ WriteData"},
      {source, dir, "Cannot create " + dir + ": Is a directory @ StartJob"},
      {source, fifo, "Cannot create " + fifo + ": No such device or address @ StartJob"},
      {source, dir + "/no/such/dir.pcl",
       "Cannot create " + dir + "/no/such/dir.pcl: No such file or directory @ StartJob"},
      {dir + "/missing", dir + "/out.pcl",
       "Cannot open " + dir + "/missing: No such file or directory"},
  };
  const int before = OpenDescriptors();
  for (const auto& c : cases) {
    auto entries = [&] {
      int count = 0;
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
      return count;
    };
    const int entriesBefore = entries();
    EXPECT_EQ(List(c.file, {c.target}), c.error);
    EXPECT_EQ(OpenDescriptors(), before) << c.target;
    EXPECT_EQ(entries(), entriesBefore) << "something left behind for " << c.target;
    EXPECT_FALSE(UPrnRaw::JobOpen());
  }
  struct stat info;
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  // And the next listing to a file is whole.
  EXPECT_EQ(List(source, {dir + "/out.pcl"}), "");
  std::string expected;
  for (const auto& w : ExpectedWrites(SmallListing(), Settings{}, source, Moment{})) expected += w;
  std::ifstream out(dir + "/out.pcl", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), expected);
}

TEST_F(RealFilesFailureInjection, ZeroByteWritesToAnOutputFile) {
  // A write of no bytes is a write like any other, before, between and
  // after buffered ones, and around one larger than the buffer.
  FileSpooler file;
  const std::string target = dir + "/zero.bin";
  const std::string large(100000, 'L');
  UPrnRaw::StartJob(file, target, "VornPrint Job");
  for (const std::string& piece : {std::string(), std::string("ab"), std::string(), large,
                                   std::string(), std::string("cd"), std::string()})
    UPrnRaw::WriteData(piece.data(), static_cast<std::int32_t>(piece.size()));
  UPrnRaw::EndPage();
  UPrnRaw::EndJob();
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ab" + large + "cd");
}

TEST_F(RealFilesFailureInjection, OutputFifoWhoseReaderGoesAway) {
  // The reader takes a little and leaves; the listing, larger than a pipe
  // holds, then fails with an error rather than ending the process.
  const std::string large = dir + "/large.txt";
  std::ofstream(large, std::ios::binary) << std::string(1 << 20, 'x');
  const std::string fifo = dir + "/out-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int before = OpenDescriptors();
  std::thread readALittle([reader] {
    char buffer[1000];
    std::size_t got = 0;
    while (got < sizeof buffer) {
      ssize_t n = ::read(reader, buffer, sizeof buffer - got);
      if (n > 0)
        got += static_cast<std::size_t>(n);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(reader);
  });
  const std::string error = List(large, {fifo});
  readALittle.join();
  EXPECT_EQ(error, "Cannot write " + fifo + ": Broken pipe @ WriteData");
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_EQ(OpenDescriptors(), before - 1);  // the reader's, closed by the thread
  sigset_t pending;
  ::sigpending(&pending);
  EXPECT_FALSE(::sigismember(&pending, SIGPIPE));
}

}  // namespace
}  // namespace vorn::reference
