// Print to file: complete listings replace the target, failed ones leave it
// as it was, devices are written in place and never removed, and a name
// changed between the look at it and the open is never written. A listing
// sent as a PDF takes the same road through the converter. The file is
// unnamed until it is complete, named from the start only where the file
// system has no unnamed files.
#include <dirent.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/base/vorn_error.h"
#include "engine/job/file_spooler.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/scratch_dir.h"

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

// Runs action on a thread of its own whose every openat call first waits
// for onOpen(path, flags) on the calling thread: a test can change the file
// system at exactly the moment between two opens of the code under test.
// The kernel holds the calls (a seccomp filter that notifies this thread);
// the code under test knows nothing of it.
void WithOpensHeld(const std::function<void()>& action,
                   const std::function<void(const char* path, int flags)>& onOpen) {
  std::promise<int> listenerPromise;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    const int listener = static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                                    SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    listenerPromise.set_value(listener >= 0 ? listener : -errno);
    if (listener >= 0) action();
    done = true;
  });
  const int listener = listenerPromise.get_future().get();
  while (listener >= 0 && !done) {
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, 10) <= 0 || (ready.revents & POLLIN) == 0) continue;
    seccomp_notif request{};
    if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
    onOpen(reinterpret_cast<const char*>(request.data.args[1]),
           static_cast<int>(request.data.args[2]));
    seccomp_notif_resp response{};
    response.id = request.id;
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
  }
  worker.join();
  ASSERT_GE(listener, 0) << "no seccomp listener: " << std::strerror(-listener);
  ::close(listener);
}

// Runs action on a thread of its own on which every openat that asks for an
// unnamed file (O_TMPFILE) fails with err, as it does on a file system
// without unnamed files; err 0 leaves them alone. A seccomp filter of that
// thread answers for the kernel; the code under test knows nothing of it.
void WithUnnamedFilesFailing(int err, const std::function<void()>& action) {
  int installed = 0;
  std::thread worker([&] {
    if (err != 0) {
      constexpr std::uint32_t kUnnamed = O_TMPFILE & ~O_DIRECTORY;
      sock_filter filter[] = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
          // The flags' low half: O_TMPFILE lies there.
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
          BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamed, 0, 1),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(err)),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      };
      sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
      ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
      installed = static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program));
      if (installed != 0) installed = errno;
    }
    if (installed == 0) action();
  });
  worker.join();
  ASSERT_EQ(installed, 0) << "no seccomp filter: " << std::strerror(installed);
}

class FileSpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override { files.files["/in/a.txt"].bytes = std::string(3000, 'x') + "\r\nend\r\n"; }
  void TearDown() override { EXPECT_FALSE(UPrnRaw::JobOpen()); }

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

  testing::ScratchDir scratch;
  const fs::path dir = scratch.Path();
  std::string lastType;
  // With an output file the printer list and the printer spooler are unused:
  // an empty list and an index outside it would fail if they were consulted.
  FixedPrinterList noPrinters;
  RecordingSpooler unusedSpooler;
  FixedClock clock{2026, 12, 15, 9, 5};
  MemoryFileOpener files;
};

// A converter that shows what reached it: its document is each piece it
// was fed in angle brackets, then "END"; it keeps the paper and title it
// began with.
class MarkingConverter final : public JobConverter {
 public:
  std::string MediaType() override { return "application/x-marked"; }
  void Begin(ConvertedOutput& output, const Paper& paper, const std::string& title) override {
    output_ = &output;
    begun = paper.name + "|" + title;
  }
  void Convert(const char* data, std::size_t size) override {
    Put("<" + std::string(data, size) + ">");
  }
  void End() override { Put("END"); }
  void Drop() noexcept override { ++drops; }

  std::string begun;
  int drops = 0;

 private:
  void Put(const std::string& text) { output_->Put(text.data(), text.size()); }
  ConvertedOutput* output_ = nullptr;
};

// Only a document sent as a PDF goes through the converter, whole and in
// order, on the format's paper (a file has none of its own) and titled as
// the job; a failure on the way drops the converter's document and leaves
// the old file as it was.
TEST_F(FileSpoolerTest, APdfLeavesThroughTheConverterAndFailsLikePcl) {
  const std::string listing = RecordedListing();
  MarkingConverter converter;
  const fs::path target = dir / "out.pdf";
  struct Case {
    const char* name;
    DocumentFormat format;
    JobConverter* converter;
    std::string target;
    bool readFails;
    std::string error;     // empty: printed
    std::string document;  // what the file holds; "{pcl}" the listing
    std::string begun;     // the converter's paper and title
  };
  const std::string job = "|a.txt";
  // A file has no paper of its own: without one asked for, the system's.
  const std::string systemJob = SystemPaper().name + job;
  const Case cases[] = {
      {"pdf", {SendAs::kPdf, {}, {}}, &converter, target, false, "", "<{pcl}>END", systemJob},
      {"pdf on A4",
       {SendAs::kPdf, PaperByName("a4"), {}},
       &converter,
       target,
       false,
       "",
       "<{pcl}>END",
       "a4" + job},
      {"pcl", {SendAs::kPcl, PaperByName("a4"), {}}, &converter, target, false, "", "{pcl}", ""},
      {"automatic is pcl for a file",
       {SendAs::kAutomatic, {}, {}},
       &converter,
       target,
       false,
       "",
       "{pcl}",
       ""},
      {"device full at the end",
       {SendAs::kPdf, {}, {}},
       &converter,
       "/dev/full",
       false,
       "Cannot write /dev/full: No space left on device @ EndJob",
       "",
       systemJob},
      {"read error",
       {SendAs::kPdf, {}, {}},
       &converter,
       target,
       true,
       "Cannot read /in/a.txt: Input/output error",
       "old",
       systemJob},
      {"no converter",
       {SendAs::kPdf, {}, {}},
       nullptr,
       target,
       false,
       "This program cannot make a PDF @ StartJob",
       "old",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(target) << "old";
    converter.begun.clear();
    converter.drops = 0;
    if (c.readFails) files.files["/in/a.txt"].failAfter = 2000;
    ListingOptions options;
    PageLayout layout;
    FillLayoutFromTable(true, false, layout);
    std::string error;
    try {
      VornListProcess("/in/a.txt", options, layout,
                      {noPrinters, unusedSpooler, clock, files, c.converter}, {c.target, c.format});
    } catch (const VornError& e) {
      error = e.what();
    }
    files.files["/in/a.txt"].failAfter.reset();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(converter.begun, c.begun);
    std::string document = c.document;
    if (const auto at = document.find("{pcl}"); at != std::string::npos)
      document.replace(at, 5, listing);
    if (c.target == target) {
      std::string written = ReadAll(target);
      // The pieces as the buffer let them out, joined again.
      for (std::size_t at; (at = written.find("><")) != std::string::npos;) written.erase(at, 2);
      EXPECT_EQ(written, document);
    }
    EXPECT_EQ(converter.drops, c.error.empty() || c.converter == nullptr ? 0 : 1);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.pdf"});
  }
}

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
      {(dir / "sub").string(),
       "Cannot create " + (dir / "sub").string() + ": Is a directory @ StartJob"},
      {(dir / "none" / "x.pcl").string(), "Cannot create " + (dir / "none" / "x.pcl").string() +
                                              ": No such file or directory @ StartJob"},
      {(dir / "loop").string(), "Cannot create " + (dir / "loop").string() +
                                    ": Too many levels of symbolic links @ StartJob"},
      {(dir / "file.txt/").string(),
       "Cannot create " + (dir / "file.txt/").string() + ": Not a directory @ StartJob"},
      {(dir / "sub/").string(),
       "Cannot create " + (dir / "sub/").string() + ": Is a directory @ StartJob"},
  };
  fs::create_symlink("loop", dir / "loop");
  std::ofstream(dir / "file.txt") << "text";
  for (const auto& c : cases) {
    EXPECT_EQ(PrintTo(c.target), c.message);
    EXPECT_EQ(lastType, "Exception");
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"file.txt", "loop", "sub"}));
  EXPECT_EQ(ReadAll(dir / "file.txt"), "text");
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
  EXPECT_EQ(PrintTo(fifo),
            "Cannot create " + fifo.string() + ": No such device or address @ StartJob");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(FileSpoolerTest, ANameChangedBeforeTheOpenInPlaceIsNeverWritten) {
  // The target is a FIFO with a reader when it is looked at; right before
  // the open that would write it, its name is made to lead elsewhere.
  const fs::path fifo = dir / "pipe", rootsFile = dir / "roots.bin", spare = dir / "spare";
  const std::string rootsBytes(24 * 1024, 'r');  // longer than the listing
  std::ofstream(rootsFile, std::ios::binary) << rootsBytes;
  int otherReader = -1;
  struct Case {
    std::string change;  // empty: the name is left alone
    std::function<void()> swap;
  };
  const Case cases[] = {
      {"", [] {}},
      {"a regular file",
       [&] {
         std::ofstream(spare, std::ios::binary) << rootsBytes;
         fs::rename(spare, fifo);
       }},
      {"a link to a regular file",
       [&] {
         fs::create_symlink(rootsFile, spare);
         fs::rename(spare, fifo);
       }},
      {"another FIFO with a reader",
       [&] {
         ASSERT_EQ(mkfifo(spare.c_str(), 0600), 0);
         otherReader = ::open(spare.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         fs::rename(spare, fifo);
       }},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    bool changed = false;
    std::string error;
    WithOpensHeld([&] { error = PrintTo(fifo); },
                  [&](const char* path, int flags) {
                    const bool writes = (flags & O_PATH) == 0 && (flags & O_ACCMODE) == O_WRONLY;
                    if (writes && !changed && fs::path(path).filename() == "pipe") {
                      c.swap();
                      changed = true;
                    }
                  });
    EXPECT_TRUE(changed) << "the open in place was never seen";
    char buffer[65536];
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    if (c.change.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
                RecordedListing());
    } else {
      EXPECT_EQ(error, "Cannot create " + fifo.string() + ": changed while being opened @ StartJob")
          << c.change;
      EXPECT_LE(got, 0) << c.change;
      // Compared whole, without printing 24 KB on a failure.
      EXPECT_TRUE(ReadAll(rootsFile) == rootsBytes) << c.change;
      if (fs::is_regular_file(fs::symlink_status(fifo))) {
        EXPECT_TRUE(ReadAll(fifo) == rootsBytes) << "written over: " << c.change;
      }
    }
    if (otherReader >= 0) {
      EXPECT_LE(::read(otherReader, buffer, sizeof buffer), 0) << c.change;
      ::close(otherReader);
      otherReader = -1;
    }
    ::close(reader);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"pipe", "roots.bin"})) << c.change;
    fs::remove(fifo);
  }
}

// The file grows unnamed in the target's folder and gets its name only when
// the document ends: nothing of it shows in the folder while it is written,
// and nothing is left when the job is abandoned. Where the file system has
// no unnamed files (the kernel's three answers for that), a named temporary
// file takes its place; any other refusal is the caller's and is reported.
TEST_F(FileSpoolerTest, TheFileIsNamedOnlyWhenComplete) {
  const fs::path target = dir / "out.pcl";
  const std::string bytes(100000, 'b');
  struct Case {
    int err;      // O_TMPFILE's failure; 0: none
    bool exists;  // the target is there before
    bool end;     // the document ends; false: it is abandoned
    bool namedWhileWritten;
    std::string error;  // StartDoc's; empty: none
  };
  const std::string refused = "Cannot create " + target.string() + ": Permission denied @ StartJob";
  const Case cases[] = {
      {0, false, true, false, ""},           {0, true, true, false, ""},
      {0, false, false, false, ""},          {0, true, false, false, ""},
      {EOPNOTSUPP, false, true, true, ""},   {EOPNOTSUPP, true, true, true, ""},
      {EOPNOTSUPP, true, false, true, ""},   {EISDIR, false, true, true, ""},
      {EINVAL, true, true, true, ""},        {EINVAL, false, false, true, ""},
      {EACCES, false, true, false, refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::strerror(c.err) << (c.exists ? ", existing" : "")
                                      << (c.end ? ", ended" : ", abandoned"));
    fs::remove(target);
    if (c.exists) std::ofstream(target) << "old";
    std::vector<std::string> whileWritten;
    std::string error;
    WithUnnamedFilesFailing(c.err, [&] {
      FileSpooler spooler;
      ASSERT_TRUE(spooler.OpenPrinter(target));
      try {
        spooler.StartDoc("job", "job");
      } catch (const VornError& e) {
        error = e.what();
        return;
      }
      spooler.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
      whileWritten = Entries();
      if (c.end)
        spooler.EndDoc();
      else
        spooler.Abandon();
      spooler.ClosePrinter();
    });
    EXPECT_EQ(error, c.error);
    if (!c.error.empty()) {
      EXPECT_EQ(Entries(), std::vector<std::string>{});
      continue;
    }
    std::vector<std::string> expected;
    if (c.exists) expected.push_back("out.pcl");
    std::vector<std::string> temporary;
    std::copy_if(whileWritten.begin(), whileWritten.end(), std::back_inserter(temporary),
                 [](const std::string& name) { return name.starts_with(".vorn"); });
    EXPECT_EQ(temporary.size(), c.namedWhileWritten ? 1u : 0u);
    EXPECT_EQ(whileWritten.size(), expected.size() + temporary.size());
    if (c.end) {
      EXPECT_EQ(Entries(), std::vector<std::string>{"out.pcl"});
      EXPECT_TRUE(ReadAll(target) == bytes);
    } else {
      EXPECT_EQ(Entries(), expected);
      if (c.exists) {
        EXPECT_EQ(ReadAll(target), "old");
      }
    }
  }
}

}  // namespace
}  // namespace vorn
