// The fixed texts: the usage text and the error report; names as the
// terminal shows them.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/texts.h"
#include "engine/base/vorn_error.h"
#include "tests/console/usage_text.h"

namespace vorn::console {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

TEST(ShowUsage, WritesThePinnedText) {
  std::ostringstream out;
  ShowUsage(out);
  EXPECT_EQ(out.str(), vorn::testing::kUsageText);
}

// The pinned text itself: its given 31 lines, then a blank line and three
// on the job options; lone line feeds where the blank lines are.
TEST(ShowUsage, Writes31LinesWithLoneLineFeedsForBlankLines) {
  const std::vector<std::string> lines = SplitLines(vorn::testing::kUsageText);
  ASSERT_EQ(lines.size(), 35u);
  const std::vector<std::size_t> blank = {1, 5, 8, 11, 14, 19, 22, 27, 32};  // 1-based
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    const bool isBlank = std::find(blank.begin(), blank.end(), number) != blank.end();
    if (isBlank)
      EXPECT_EQ(lines[number - 1], "\n") << "line " << number;
    else
      EXPECT_EQ(lines[number - 1].find('\n'), std::string::npos) << "line " << number;
  }
  EXPECT_EQ(lines[1], "syntax: VornPrint [-option, /option.. /p:printer /f:filename]");
  EXPECT_EQ(lines[23], "  eg /f:\"C:\\Profram Files\\My File.Ext\"");
  EXPECT_EQ(lines[30], "the first file found.");
  EXPECT_EQ(lines[32], "Job options: /copies:N (1 to 999), /sides:one, /sides:long or");
}

template <class Raise>
VornError Caught(Raise raise) {
  try {
    raise();
  } catch (const VornError& error) {
    return error;
  }
  throw std::logic_error("nothing was raised");
}

std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

TEST(WriteErrorReport, NamesTypeModuleAndPlaceAndEndsTheMessageWithAFullStop) {
  const VornError noDefault =
      Caught([] { RaisePrinterError("There is no default printer currently selected"); });
  const VornError withStop = Caught([] { RaiseInOutError("Cannot open x: Gone."); });
  ASSERT_NE(noDefault.Address(), withStop.Address()) << "different places, different codes";
  struct Case {
    std::exception_ptr error;
    std::string report;
  };
  const Case cases[] = {
      {std::make_exception_ptr(noDefault),
       "Exception EPrinter in module VornPrint at " + Hex8(noDefault.Address()) +
           ".\r\nThere is no default printer currently selected.\r\n\r\n"},
      {std::make_exception_ptr(withStop), "Exception EInOutError in module VornPrint at " +
                                              Hex8(withStop.Address()) +
                                              ".\r\nCannot open x: Gone.\r\n\r\n"},
      {std::make_exception_ptr(std::runtime_error("vector::at")),
       "Exception Exception in module VornPrint at 00000000.\r\nvector::at.\r\n\r\n"},
      {std::make_exception_ptr(std::runtime_error("Cannot open a\x1b]0;x\a\r\nb")),
       "Exception Exception in module VornPrint at 00000000.\r\nCannot open a?]0;x???b.\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    out << "before\r\n";
    WriteErrorReport(out, c.error, "VornPrint");
    EXPECT_EQ(out.str(), "before\r\n" + c.report);
  }
}

// Names shown on the terminal: C0 controls and DEL always "?"; the C1
// controls as the terminal would take them, bytes 0x80-0x9F where the
// character set has one byte per character, U+0080-U+009F and each byte of
// invalid UTF-8 where it is UTF-8. Everything else stays as it is.
TEST(ForTerminal, ShowsControlsOfTheLocalesCharacterSetAsQuestionMarks) {
  struct Case {
    std::string text, inC, inUtf8;
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt", "plain name.txt"},
      {"a\x1b]0;t\x07z\x7f", "a?]0;t?z?", "a?]0;t?z?"},
      // An 8-bit terminal's OSC and ST, and CSI.
      {"Evil2\x9d"
       "2;PWNED\x9c",
       "Evil2?2;PWNED?", "Evil2?2;PWNED?"},
      {"\x80\x9b"
       "2J\x9f",
       "??2J?", "??2J?"},
      // Latin-1 letters are letters in C, invalid bytes in UTF-8.
      {"caf\xe9 \xa0\xff", "caf\xe9 \xa0\xff", "caf? ??"},
      // UTF-8: the C1 controls as characters, valid letters and signs kept.
      {"\xc2\x9d"
       "2;x\xc2\x9c \xc2\x80",
       "\xc2?2;x\xc2? \xc2?", "?2;x? ?"},
      {"Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0",
       "Gr\xc3\xbc\xc3?e \xe2?\xac \xf0??? \xc2\xa0",
       "Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0"},
      // Overlong forms, a surrogate, beyond U+10FFFF, cut off, a lone
      // continuation byte: each byte "?".
      {"\xc0\xaf|\xe0\x80\xaf|\xed\xa0\x80|\xf4\x90\x80\x80|\xe2\x82|\xbf",
       "\xc0\xaf|\xe0?\xaf|\xed\xa0?|\xf4???|\xe2?|\xbf", "??|???|???|????|??|?"},
  };
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const Case& c : cases) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_EQ(ForTerminal(c.text), c.inC) << c.text;
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_EQ(ForTerminal(c.text), c.inUtf8) << c.text;
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace vorn::console
