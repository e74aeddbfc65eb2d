// The file to print. ChooseFileName: the first "/f:" parameter, case kept,
// or the line typed at the prompt, as typed up to a NUL byte, and no more
// than 64 KiB of it. LocateFile: a name with "/" is a path from the current
// directory; any other name is looked for in the program's directory, the
// current directory, then PATH, and only a regular file counts. The path
// found names the file the system finds under it: ".." stays after a
// symbolic link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>

#include "console/file_search.h"
#include "tests/support/scratch_dir.h"

namespace vorn::console {
namespace {

struct FileNameCase {
  Parameters parameters;
  std::string input;
  std::string fileName;
  bool prompted;
};

// Names the case in test names and failures by its parameters and the size
// of what is typed (some inputs are 64 KiB long).
void PrintTo(const FileNameCase& c, std::ostream* os) {
  *os << "{";
  for (const std::string& parameter : c.parameters) *os << parameter << " ";
  *os << c.input.size() << " bytes typed}";
}

class ChooseFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ChooseFileNameTest, TakesTheParameterOrPrompts) {
  std::ostringstream out;
  std::istringstream in(GetParam().input);
  EXPECT_EQ(ChooseFileName(GetParam().parameters, out, in), GetParam().fileName);
  EXPECT_EQ(out.str(), GetParam().prompted ? "Enter filename: " : "");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ChooseFileNameTest,
    ::testing::Values(
        FileNameCase{{"/f:README.TXT"}, "typed\n", "README.TXT", false},
        FileNameCase{{"-F:src/Main.c"}, "", "src/Main.c", false},
        FileNameCase{{"/f:"}, "typed\n", "", false},
        FileNameCase{{"/f:first", "/f:second"}, "", "first", false},
        FileNameCase{{"/f:My File.txt"}, "", "My File.txt", false},  // the shell kept it one
        FileNameCase{{"/land", "/p:1"}, "My File.txt\n", "My File.txt", true},
        FileNameCase{{}, "  \"quoted\" Name  \n", "  \"quoted\" Name  ", true},
        FileNameCase{{}, "dos line\r\n", "dos line", true},
        FileNameCase{{}, "no line end", "no line end", true},
        FileNameCase{{}, "first\nsecond\n", "first", true}, FileNameCase{{}, "\n", "", true},
        FileNameCase{{}, "", "", true},  // end of input
        FileNameCase{{}, std::string("name.txt\0more\n", 14), "name.txt", true},
        FileNameCase{{}, std::string("\0\0\0", 3), "", true},
        FileNameCase{{}, std::string(64 * 1024, 'x') + "\n", std::string(64 * 1024, 'x'), true},
        FileNameCase{{}, std::string(64 * 1024 + 1, 'x'), std::string(64 * 1024, 'x'), true}));

// Output that reaches the terminal only when flushed, and input that notes
// what the terminal showed when the program began to wait for a line.
struct Terminal {
  struct Screen : std::stringbuf {
    std::string shown;
    int sync() override {
      shown = str();
      return 0;
    }
  } screen;
  struct Keyboard : std::streambuf {
    Screen* screen = nullptr;
    std::string shownWhenWaiting;
    int_type underflow() override {
      shownWhenWaiting = screen->shown;
      return traits_type::eof();
    }
  } keyboard;
};

TEST(ChooseFileNamePrompt, IsShownBeforeInputIsRead) {
  Terminal terminal;
  terminal.keyboard.screen = &terminal.screen;
  std::ostream out(&terminal.screen);
  std::istream in(&terminal.keyboard);
  EXPECT_EQ(ChooseFileName({}, out, in), "");
  EXPECT_EQ(terminal.keyboard.shownWhenWaiting, "Enter filename: ");
}

using vorn::testing::ScratchDir;

// Where a name is found, as a path below the scratch directory; empty: not
// found.
struct Lookup {
  std::string name;
  std::string foundBelow;
};

void PrintTo(const Lookup& lookup, std::ostream* os) { *os << "\"" << lookup.name << "\""; }

class LocateFileTest : public ::testing::TestWithParam<Lookup> {
 protected:
  void SetUp() override {
    dir.Write("program/in-program", "p");
    dir.Write("program/everywhere", "p");
    dir.Write("cwd/everywhere", "c");
    dir.Write("cwd/in-cwd", "c");
    dir.Write("cwd/sub/nested", "c");
    dir.Write("cwd/My File.txt", "c");
    dir.Write("cwd/rel/in-relative-path", "r");
    dir.Write("path1/everywhere", "1");
    dir.Write("path1/in-path", "1");
    dir.Write("path2/in-path", "2");
    dir.Write("path2/in-second-path", "2");
    dir.Write("path2/dir-first", "2");
    dir.Write("path2/fifo-first", "2");
    dir.Write("path2/sub/nested-in-path", "2");
    dir.MakeDirectory("path1/dir-first");
    ASSERT_EQ(::mkfifo((dir / "cwd/fifo-first").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("in-cwd", (dir / "cwd/link").c_str()), 0);
    // lnk/.. is elsewhere for the system, cwd for the text.
    dir.Write("elsewhere/b.txt", "e");
    dir.Write("elsewhere/deeper/b.txt", "d");
    dir.MakeDirectory("elsewhere/deeper/sub");
    dir.Write("cwd/b.txt", "c");
    ASSERT_EQ(::symlink((dir / "elsewhere/deeper").c_str(), (dir / "cwd/lnk").c_str()), 0);
    places.programDirectory = dir / "program";
    places.currentDirectory = dir / "cwd";
    places.pathDirectories = {dir / "path1", "", dir / "path2", "rel"};
  }

  ScratchDir dir;
  SearchPlaces places;
};

TEST_P(LocateFileTest, FindsTheFirstRegularFileInSearchOrder) {
  std::optional<std::string> found = LocateFile(GetParam().name, places);
  if (GetParam().foundBelow.empty()) {
    EXPECT_EQ(found, std::nullopt) << GetParam().name;
  } else {
    EXPECT_EQ(found, dir / GetParam().foundBelow) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocateFileTest,
    ::testing::Values(Lookup{"in-program", "program/in-program"},
                      Lookup{"everywhere", "program/everywhere"},  // program's directory first
                      Lookup{"in-cwd", "cwd/in-cwd"}, Lookup{"My File.txt", "cwd/My File.txt"},
                      Lookup{"in-path", "path1/in-path"},  // PATH in its order
                      Lookup{"in-second-path", "path2/in-second-path"},
                      Lookup{"in-relative-path", "cwd/rel/in-relative-path"},
                      Lookup{"dir-first", "path2/dir-first"},    // a directory is passed over
                      Lookup{"fifo-first", "path2/fifo-first"},  // so is a FIFO
                      Lookup{"link", "cwd/link"},                // a symbolic link kept as named
                      Lookup{"sub/nested", "cwd/sub/nested"},
                      Lookup{"./sub/../in-cwd", "cwd/in-cwd"},  // normalised
                      Lookup{"sub//nested", "cwd/sub/nested"},
                      Lookup{"../cwd/in-cwd", "cwd/in-cwd"},
                      Lookup{"sub/nested-in-path", ""},  // a path is not searched for
                      Lookup{"./in-program", ""}, Lookup{"IN-CWD", ""},  // names are case-sensitive
                      Lookup{"missing", ""}, Lookup{"", ""}, Lookup{"sub", ""},
                      Lookup{"lnk/../b.txt", "cwd/lnk/../b.txt"},  // ".." after a link stays
                      Lookup{"lnk/./../b.txt", "cwd/lnk/../b.txt"},
                      Lookup{"sub/../lnk/../b.txt", "cwd/lnk/../b.txt"},
                      Lookup{"lnk/../../cwd/in-cwd",
                             "cwd/lnk/../../cwd/in-cwd"},           // so does the next
                      Lookup{"lnk/sub/../b.txt", "cwd/lnk/b.txt"},  // a directory below a link
                      Lookup{"missing/../in-cwd", ""},              // the system finds no "missing"
                      Lookup{"in-cwd/../in-cwd", ""},               // nor a directory in a file
                      Lookup{"in-cwd/", ""}, Lookup{"in-cwd/.", ""}, Lookup{"link/", ""},
                      Lookup{"sub/nested//", ""}, Lookup{"sub/..", ""}));

TEST_F(LocateFileTest, TakesAnAbsoluteNameAsItIs) {
  EXPECT_EQ(LocateFile(dir / "path2//sub/./nested-in-path", places),
            dir / "path2/sub/nested-in-path");
  EXPECT_EQ(LocateFile("/../.." + dir / "cwd/lnk/../b.txt", places), dir / "cwd/lnk/../b.txt");
  EXPECT_EQ(LocateFile(dir / "cwd/b.txt/", places), std::nullopt);
  EXPECT_EQ(LocateFile(dir / "path2/missing", places), std::nullopt);
}

TEST(LocateFileOfThisProcess, StartsInTheProgramsDirectoryAndTheCurrentOne) {
  SearchPlaces places = SearchPlaces::OfThisProcess();
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(places.currentDirectory, cwd);
  char self[4096];
  ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  std::string program(self, static_cast<std::size_t>(length));
  EXPECT_EQ(places.programDirectory, program.substr(0, program.rfind('/')));
  EXPECT_FALSE(places.pathDirectories.empty());
}

}  // namespace
}  // namespace vorn::console
