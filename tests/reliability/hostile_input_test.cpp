// Hostile inputs through the built console program: binary files, things
// that are not regular files, a file that vanishes between the search and
// the open, a file the user may not read, awkward names, an output device
// that is full. Every run ends within its time limit, without a sanitizer
// report, with a clear message and the exit status the program defines (0
// for a file not found, 1 for an error).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/reliability/console_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

namespace fs = std::filesystem;

class HostileInput : public ::testing::Test {
 protected:
  std::string Make(const std::string& name, const std::string& content) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  ChildResult Run(std::vector<std::string> parameters, const std::string& input = "",
                  bool unprivileged = false) {
    ConsoleCall call;
    call.parameters = std::move(parameters);
    call.workingDirectory = dir;
    call.asUnprivilegedUser = unprivileged;
    call.timeLimit = std::chrono::seconds(30);
    ChildResult result = RunChild(ConsoleRun(call), input);
    EXPECT_FALSE(result.timedOut) << "the program hung";
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    return result;
  }

  testing::ScratchDir scratch;  // reachable by the unprivileged user too
  const std::string dir = scratch.Path();
};

TEST_F(HostileInput, BinaryFilesArePrintedAsBytes) {
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  struct Case {
    std::string name, content;
  };
  const Case cases[] = {
      {"nul-and-escape.bin", std::string(5000, '\0') + std::string(3000, '\x1b') +
                                 std::string("\x1b"
                                             "E\x1b&l1O\0\0",
                                             8)},
      {"every-byte.bin", everyByte + everyByte},
      {"escapes-and-line-ends.bin", std::string(400, '\x1b') + "\r\n\x1b\n\x1b\r\x1b\f"},
  };
  for (const auto& c : cases) {
    const std::string path = Make(c.name, c.content);
    ChildResult result = Run({"/f:" + c.name, "/o:out.pcl"});
    EXPECT_EQ(result.status, 0) << c.name << result.out;
    EXPECT_EQ(result.out, LinesUpToFound("out.pcl", c.name, path));
    EXPECT_EQ(ReadFile(dir + "/out.pcl"), ExpectedConsoleListing(c.content, path)) << c.name;
  }
}

// Where the listing holds ESC, SO or SI after the bar macro other than as
// transparent data (ESC "&p1X" and the byte it carries), or "" when nowhere.
std::string PrinterCommandAfterTheMacro(const std::string& listing) {
  const std::size_t macroEnd = listing.find("\x1b&f4X");
  if (macroEnd == std::string::npos) return "no bar macro";
  for (std::size_t i = macroEnd + 5; i < listing.size(); ++i) {
    if (listing.compare(i, 5, "\x1b&p1X") == 0 && i + 5 < listing.size()) {
      i += 5;  // the byte printed as a character
      continue;
    }
    if (listing[i] == '\x1b' || listing[i] == '\x0e' || listing[i] == '\x0f')
      return "byte " + std::to_string(static_cast<int>(listing[i])) + " at " + std::to_string(i);
  }
  return "";
}

TEST_F(HostileInput, TextAndNamesNeverBecomePrinterCommands) {
  struct Case {
    std::string what, name, content;
  };
  const std::string uel = "\x1b%-12345X";
  const Case cases[] = {
      {"UEL and PJL", "pjl.txt",
       uel + "@PJL SET PASSWORD=1\r\n@PJL SET PASSWORD=1\r\n" + uel + "@PJL SET PASSWORD=1\r\n"},
      {"reset inside a line", "reset.txt",
       "before\x1b"
       "Eafter\x1b&l1O landscape?\r\n"},
      {"SO and SI", "shift.txt",
       "a\x0e"
       "secondary font\x0f"
       "primary\r\n"},
      {"ESC and a line feed in the name",
       "\x1b"
       "E\n.txt",
       "an ordinary line\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Make(c.name, c.content);
    fs::remove(dir + "/out.pcl");
    ChildResult result = Run({"/f:" + c.name, "/o:out.pcl"});
    EXPECT_EQ(result.status, 0) << c.what << result.out;
    const std::string listing = ReadFile(dir + "/out.pcl");
    EXPECT_EQ(listing, ExpectedConsoleListing(c.content, path)) << c.what;
    EXPECT_EQ(PrinterCommandAfterTheMacro(listing), "") << c.what;
  }
}

TEST_F(HostileInput, ThingsThatAreNotRegularFilesAreNotFound) {
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
  fs::create_directory(dir + "/folder");
  ASSERT_EQ(::symlink("/dev/zero", (dir + "/zero-link").c_str()), 0);
  // Each is passed over by the search: the run ends as for a missing file.
  const std::string names[] = {"fifo",      "folder",    dir + "/fifo", dir + "/folder",
                               "zero-link", "/dev/zero", "/dev/stdin"};
  for (const auto& name : names) {
    ChildResult result = Run({"/f:" + name, "/o:out.pcl"});
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(result.out, "\r\n   [son of VornList]\r\nPrinting to file out.pcl\r\nfilename: " +
                              name + "\r\nCannot locate " + name + ". Sorry.\r\n");
    EXPECT_FALSE(fs::exists(dir + "/out.pcl")) << name;
  }
}

TEST_F(HostileInput, FileRemovedOrReplacedBetweenSearchAndOpen) {
  // The program flushes its lines, "Found: " last, right before the listing
  // opens the file. Its standard output is a full pipe, so that write blocks
  // after the search; the file is changed; then the pipe is drained.
  struct Case {
    std::string change;
    std::function<void(const std::string&)> apply;
    std::string reason;
  };
  const Case cases[] = {
      {"removed", [](const std::string& path) { ::unlink(path.c_str()); },
       "No such file or directory"},
      {"replaced by a FIFO",
       [](const std::string& path) {
         ::unlink(path.c_str());
         ::mkfifo(path.c_str(), 0644);
       },
       "Not a regular file"},
      {"replaced by a directory",
       [](const std::string& path) {
         ::unlink(path.c_str());
         ::mkdir(path.c_str(), 0755);
       },
       "Not a regular file"},
  };
  for (const auto& c : cases) {
    const std::string path = Make("vanishing.txt", "here a moment ago\r\n");
    ConsoleCall call;
    call.parameters = {"/f:vanishing.txt", "/o:out.pcl"};
    call.workingDirectory = dir;
    call.timeLimit = std::chrono::seconds(30);
    Child child(ConsoleRun(call), 4096);
    ASSERT_TRUE(child.WaitUntilBlockedOnOutput()) << c.change;
    c.apply(path);
    ChildResult result = child.Finish();
    EXPECT_FALSE(result.timedOut) << c.change;
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    EXPECT_EQ(result.status, 1) << c.change;
    const std::string lines =
        std::string(4096, '#') + LinesUpToFound("out.pcl", "vanishing.txt", path);
    ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
    EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "EInOutError",
                              "Cannot open " + path + ": " + c.reason))
        << result.out;
    fs::remove_all(path);
    // Nothing written, no temporary file left.
    EXPECT_EQ(fs::directory_iterator(dir), fs::directory_iterator()) << c.change;
  }
}

TEST_F(HostileInput, FileWithoutReadPermission) {
  // Root reads anything: the program runs as an unprivileged user.
  const std::string path = Make("secret.txt", "not for everyone\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ChildResult result = Run({"/f:secret.txt", "/o:/dev/null"}, "", true);
  EXPECT_EQ(result.status, 1);
  const std::string lines = LinesUpToFound("/dev/null", "secret.txt", path);
  ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "EInOutError",
                            "Cannot open " + path + ": Permission denied"))
      << result.out;

  // Nor may that user write the listing into a folder of root's.
  const std::string readable = Make("readable.txt", "for everyone\r\n");
  result = Run({"/f:readable.txt", "/o:out.pcl"}, "", true);
  EXPECT_EQ(result.status, 1);
  const std::string shown = LinesUpToFound("out.pcl", "readable.txt", readable);
  ASSERT_TRUE(result.out.starts_with(shown)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(shown.size()), "Exception",
                            "Cannot create out.pcl: Permission denied @ StartJob"))
      << result.out;
  EXPECT_FALSE(fs::exists(dir + "/out.pcl"));
}

TEST_F(HostileInput, FileThatFailsToRead) {
  // A regular file whose first read fails: the program's own memory, read
  // from address 0. Nothing is left where the listing was to go.
  ChildResult result = Run({"/f:/proc/self/mem", "/o:out.pcl"});
  EXPECT_EQ(result.status, 1);
  const std::string lines = LinesUpToFound("out.pcl", "/proc/self/mem", "/proc/self/mem");
  ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "EInOutError",
                            "Cannot read /proc/self/mem: Input/output error"))
      << result.out;
  EXPECT_EQ(fs::directory_iterator(dir), fs::directory_iterator());
}

TEST_F(HostileInput, AwkwardNamesArePrintedFromWhereTheyAre) {
  // Directories of 250 bytes each make a relative name of about 4000 bytes.
  std::string deep;
  for (int i = 0; i < 15; ++i) {
    deep += std::string(250, static_cast<char>('a' + i)) + "/";
    fs::create_directory(dir + "/" + deep);
  }
  deep += std::string(240, 'z') + ".txt";
  ASSERT_GE(deep.size(), 4000u);
  const std::string names[] = {
      "name with spaces.txt",
      "quote\"d 'name'.txt",
      "-h",
      "--help",
      "-leading dash.txt",
      "/p:not-a-printer",
      std::string("non-utf8-\xff\xfe\x80\xc3(.txt"),
      deep,
  };
  // The lines show a name as a terminal of the C locale's character set
  // takes it: its C1 controls (0x80-0x9F) as "?". The listing has it whole.
  auto shown = [](std::string text) {
    for (char& c : text)
      if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
    return text;
  };
  for (const auto& name : names) {
    const std::string fileName = name.starts_with("/") ? name.substr(1) : name;
    const std::string content = "listed: " + fileName.substr(0, 40) + "\r\n\tsecond line\r\n";
    const std::string path = Make(fileName, content);
    fs::remove(dir + "/out.pcl");
    ChildResult result = Run({"/f:" + fileName, "/o:out.pcl"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, LinesUpToFound("out.pcl", shown(fileName), shown(path)));
    EXPECT_EQ(ReadFile(dir + "/out.pcl"), ExpectedConsoleListing(content, path))
        << fileName.substr(0, 60);
  }
  // A name typed at the prompt is taken as typed, blanks and quotes included.
  const std::string typed = "  \"quoted\" and spaced  ";
  const std::string path = Make(typed, "typed\r\n");
  fs::remove(dir + "/out.pcl");
  ChildResult result = Run({"/o:out.pcl"}, typed + "\n");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(ReadFile(dir + "/out.pcl"), ExpectedConsoleListing("typed\r\n", path));
}

TEST_F(HostileInput, TypedNamesEndAtANulAndAtTheReadLimit) {
  // A name typed with a NUL byte is the name up to it, in the messages, the
  // header and the file opened alike.
  const std::string content = "the file before the NUL\r\n";
  const std::string path = Make("small.txt", content);
  ChildResult result = Run({"/o:out.pcl"}, std::string("small.txt\0.junk\n", 16));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "\r\n   [son of VornList]\r\nPrinting to file out.pcl\r\nEnter filename: "
            "filename: small.txt\r\nFound: " +
                path + "\r\n");
  EXPECT_EQ(ReadFile(dir + "/out.pcl"), ExpectedConsoleListing(content, path));

  // Endless input without a line end: read up to the limit, then not
  // found, in no more memory than a name that is simply missing takes.
  ChildResult missing = Run({"/o:out.pcl"}, "missing.txt\n");
  ConsoleCall call;
  call.parameters = {"/o:out.pcl"};
  call.workingDirectory = dir;
  call.inputFile = "/dev/zero";
  call.timeLimit = std::chrono::seconds(30);
  ChildResult zeros = RunChild(ConsoleRun(call));
  EXPECT_FALSE(zeros.timedOut);
  EXPECT_EQ(zeros.status, 0);
  EXPECT_EQ(zeros.out,
            "\r\n   [son of VornList]\r\nPrinting to file out.pcl\r\nEnter filename: "
            "filename: \r\nCannot locate . Sorry.\r\n");
  EXPECT_LT(zeros.peakResidentKiB, missing.peakResidentKiB + 8 * 1024);
}

TEST_F(HostileInput, ControlCharactersInNamesAreShownAsQuestionMarks) {
  // A name can neither clear the screen, set the window title nor forge a
  // line; the files themselves keep their names.
  const std::string content = "escape in the name\r\n";
  const std::string path = Make("esc\x1b[2J.txt", content);
  struct Case {
    std::vector<std::string> parameters;
    std::string lines;   // after the banner
    std::string report;  // the error message, when the run fails
  };
  const Case cases[] = {
      {{"/f:esc\x1b[2J.txt", "/o:out\x1b]0;t\a.pcl"},
       "Printing to file out?]0;t?.pcl\r\nfilename: esc?[2J.txt\r\nFound: " + dir +
           "/esc?[2J.txt\r\n",
       ""},
      {{"/f:gone\r\nForged: x.txt", "/o:out.pcl"},
       "Printing to file out.pcl\r\nfilename: gone??Forged: x.txt\r\n"
       "Cannot locate gone??Forged: x.txt. Sorry.\r\n",
       ""},
      {{"/f:esc\x1b[2J.txt", "/o:no\x7f\x1b[5m/out.pcl"},
       "Printing to file no??[5m/out.pcl\r\nfilename: esc?[2J.txt\r\nFound: " + dir +
           "/esc?[2J.txt\r\n",
       "Cannot create no??[5m/out.pcl: No such file or directory @ StartJob"},
  };
  for (const Case& c : cases) {
    ChildResult result = Run(c.parameters);
    const std::string lines = "\r\n   [son of VornList]\r\n" + c.lines;
    if (c.report.empty()) {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.out, lines);
    } else {
      EXPECT_EQ(result.status, 1);
      ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
      EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "Exception", c.report))
          << result.out;
    }
  }
  EXPECT_EQ(ReadFile(dir + "/out\x1b]0;t\a.pcl"), ExpectedConsoleListing(content, path));
}

TEST_F(HostileInput, PrintingToAFullDevice) {
  Make("small.txt", "a small listing\r\n");
  const std::string large = Make("large.txt", std::string(300000, 'x'));
  struct Case {
    std::string file, where;
  };
  // A small listing fits the output buffer and fails when it is flushed at
  // the end; a large one fails in the middle.
  const Case cases[] = {{"small.txt", "EndJob"}, {"large.txt", "WriteData"}};
  for (const auto& c : cases) {
    ChildResult result = Run({"/f:" + c.file, "/o:/dev/full"});
    EXPECT_EQ(result.status, 1);
    const std::string lines = LinesUpToFound("/dev/full", c.file, dir + "/" + c.file);
    ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
    EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "Exception",
                              "Cannot write /dev/full: No space left on device @ " + c.where))
        << result.out;
    struct stat info;
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(major(info.st_rdev), 1u);
    EXPECT_EQ(minor(info.st_rdev), 7u);
  }
}

TEST_F(HostileInput, PrintingToAPipeWhoseReaderLeaves) {
  const std::string large = Make("large.txt", std::string(300000, 'x'));
  const std::string fifo = dir + "/out-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ConsoleCall call;
  call.parameters = {"/f:large.txt", "/o:out-fifo"};
  call.workingDirectory = dir;
  call.timeLimit = std::chrono::seconds(30);
  Child child(ConsoleRun(call));
  // Take the first bytes of the listing, then go away.
  std::string taken;
  while (taken.size() < 1000 && !child.Ended()) {
    char buffer[1000];
    ssize_t got = ::read(reader, buffer, sizeof buffer);
    if (got > 0)
      taken.append(buffer, static_cast<std::size_t>(got));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::close(reader);
  ChildResult result = child.Finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
  EXPECT_EQ(result.status, 1) << "killed by SIGPIPE when 141";
  EXPECT_TRUE(
      taken.starts_with("\x1b"
                        "E"))
      << taken.substr(0, 20);
  const std::string lines = LinesUpToFound("out-fifo", "large.txt", large);
  ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "Exception",
                            "Cannot write out-fifo: Broken pipe @ WriteData"))
      << result.out;
}

}  // namespace
}  // namespace vorn::reliability
