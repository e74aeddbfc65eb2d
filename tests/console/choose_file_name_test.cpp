// ChooseFileName: the first "/f:" parameter, case kept, or the line typed
// at the prompt, as typed up to a NUL byte, and no more than 64 KiB of it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/choose_file_name.h"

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
        FileNameCase{{}, "first\nsecond\n", "first", true},
        FileNameCase{{}, "\n", "", true},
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

}  // namespace
}  // namespace vorn::console
