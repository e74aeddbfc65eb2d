// The interpreter on hand-made streams: control codes and symbol sets as a
// PCL 5 printer treats them, the right margin, page ends, the overlay, and
// the same pages whatever the chunking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pcl_interpreter.h"
#include "tests/render/render_rig.h"

namespace vorn::render {
namespace {

using testing::LineText;
using testing::Pages;
using testing::PaperNamed;

const std::string kReset =
    "\x1b"
    "E";
const std::string kPc8 = "\x1b(10U";
constexpr double kLetterLeft = 18;
constexpr double kFirstBaseline = 45;  // top margin + 3/4 of a line at 6 lpi

std::string FirstLine(const std::string& stream, double pitch = 7.2) {
  const auto pages = Pages(stream, PaperNamed("letter"));
  if (pages.empty()) return "(no page)";
  return LineText(pages[0], kFirstBaseline, kLetterLeft, pitch);
}

TEST(PclInterpreter, ControlCodesAndSymbolSetsAsAPrinterTreatsThem) {
  struct Case {
    std::string stream;
    std::string line;
  };
  const Case cases[] = {
      // PC-8 prints its pictures for the codes that are not control codes
      // (all but 0, 7 to 15 and 27); BEL and VT do nothing.
      {kReset + kPc8 +
           "a\x01\x02\x1f\x7f"
           "b",
       "a\u263A\u263B\u25BC\u2302b"},
      {kReset + kPc8 + std::string("a\x07\x0b\0b", 5), "ab"},
      {kReset + kPc8 +
           "\x81\xb0\xe1\xff"
           "x",
       "\u00FC\u2591\u00DF x"},
      // Roman-8, the default: no control code prints, nor 128 to 159;
      // 127 is printable and has no character, so it is a blank.
      {kReset + "a\x01\x1c"
                "b\x85\x9f"
                "c\x7f"
                "d",
       "abc d"},
      {kReset + "\xa1\xc0\xde\xfc", "\u00C0\u00E2\u00DF\u25A0"},
      {kReset + "\x1b(8U\x81"
                "a",
       "a"},
      // Transparent print data prints any code, a blank where the set has
      // no character.
      {kReset + kPc8 +
           "\x1b&p3X\x1b\x0e\x0f"
           "x",
       "\u2190\u266B\u263Cx"},
      {kReset + "x\x1b&p2X\x1b\x0ey", "x  y"},
      // Carriage return, backspace (overstrike), tab stops every 8 columns.
      {kReset + "abc\rX", "Xbc"},
      {kReset + "ab\x08"
                "c",
       "ac"},
      {kReset + "a\tb\tc", "a       b       c"},
      {kReset + "abcdefghi\tj", "abcdefghi       j"},
      // Unknown escape sequences vanish with their data.
      {kReset + "a\x1b*b3W\x1b"
                "E\rb\x1b%-12345Xc\x1b*v10S"
                "d",
       "abcd"},
      // A line feed keeps the column; the next line is below.
      {kReset + "ab\ncd", "ab"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstLine(c.stream), c.line) << ::testing::PrintToString(c.stream);
}

TEST(PclInterpreter, ShiftOutUsesTheSecondaryFontUntilShiftIn) {
  const auto pages = Pages(kReset + kPc8 +
                               "\x1b(s0p16.67H"
                               "ab\x0e"
                               "cd\x0f"
                               "e\x01",
                           PaperNamed("letter"));
  ASSERT_EQ(pages.size(), 1u);
  const auto& chars = pages[0].characters;
  ASSERT_EQ(chars.size(), 6u);  // the secondary font is Roman-8: its 1 is nothing
  const double compressed = 72 / 16.67;
  const double expected[] = {0,
                             compressed,
                             2 * compressed,
                             2 * compressed + 7.2,
                             2 * compressed + 14.4,
                             3 * compressed + 14.4};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(chars[i].x - kLetterLeft, expected[i], 1e-6) << i;
  EXPECT_EQ(chars[5].character, U'\u263A');
}

TEST(PclInterpreter, CharactersFromTheRightMarginOnAreDiscarded) {
  struct Case {
    const char* paper;
    bool landscape;
    double pitch;
    std::size_t fit;
  };
  // A character prints when it starts left of the logical page's right
  // edge: 80 columns of 1/10 inch fill Letter's 8 inches exactly; A4's 7.79
  // inches take 78, the last reaching past the edge; compressed, 134 on
  // Letter (the 134th starts at 7.98 inches) and 130 on A4.
  const Case cases[] = {{"letter", false, 10, 80},
                        {"a4", false, 10, 78},
                        {"letter", false, 16.66, 134},
                        {"a4", false, 16.66, 130},
                        {"a4", true, 16.66, 189}};
  for (const Case& c : cases) {
    const std::string stream = kReset + (c.landscape ? "\x1b&l1O" : "") + "\x1b(s0p" +
                               std::to_string(c.pitch).substr(0, 5) + "H" + std::string(200, 'x');
    const auto pages = Pages(stream, PaperNamed(c.paper));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].characters.size(), c.fit) << c.paper << " " << c.pitch;
  }
}

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "x\r\n";
  return text;
}

TEST(PclInterpreter, PagesEndAtTheTextAreaAFormFeedAResetAndTheStreamsEnd) {
  struct Case {
    const char* paper;
    std::string stream;
    std::size_t pages;
    std::size_t linesOnFirst;
  };
  const std::string at8 = kReset + "\x1b&l8D";
  const Case cases[] = {
      // The default text length is the page less an inch: 80 lines at 8 lpi
      // on Letter, 85 on A4 (10.69 inches); landscape 60 and 58.
      {"letter", at8 + Lines(200), 3, 80},
      {"a4", at8 + Lines(200), 3, 85},
      {"letter", kReset + "\x1b&l1O\x1b&l8D" + Lines(100), 2, 60},
      {"a4", kReset + "\x1b&l1O\x1b&l8D" + Lines(100), 2, 58},
      // The text length set in lines.
      {"a4", at8 + "\x1b&l80F" + Lines(160), 2, 80},
      {"a4", kReset + "\x1b&l1O\x1b&l8D\x1b&l60F" + Lines(120), 2, 60},
      // A text length that does not fit the page is ignored.
      {"letter", at8 + "\x1b&l100F" + Lines(81), 2, 80},
      // The line end that passes the bottom of the text area ends the page;
      // the next one, with nothing on it, is not printed.
      {"letter", at8 + Lines(80), 1, 80},
      // A form feed ends the page, blank or not; the stream's end prints
      // only a page with something on it, and so does a reset.
      {"letter", "x\x0c", 1, 1},
      {"letter", "\x0c\x0c", 2, 0},
      {"letter", "x\x0cy", 2, 1},
      {"letter", "x" + kReset + "y", 2, 1},
      {"letter", kReset + kReset, 0, 0},
      {"letter", "", 0, 0},
      // A new orientation prints the page; the same one changes nothing.
      {"letter", "x\x1b&l1Oy\x1b&l1Oz", 2, 1},
  };
  for (const Case& c : cases) {
    const auto pages = Pages(c.stream, PaperNamed(c.paper));
    EXPECT_EQ(pages.size(), c.pages) << ::testing::PrintToString(c.stream).substr(0, 60);
    if (pages.empty()) continue;
    EXPECT_EQ(pages[0].runs.size(), c.linesOnFirst)
        << ::testing::PrintToString(c.stream).substr(0, 60);
  }
}

// A macro of one bar, 2 inches wide, at the top margin, as the engine
// sends its bars.
const std::string kBarOverlay =
    "\x1b&f1Y\x1b&f0X\x1b&f0S\x1b&a0V\x1b*c600A\x1b*c180V\x1b*c10G\x1b*c2P\x1b&f1S\x1b&f1X\x1b&f4X";

TEST(PclInterpreter, TheOverlayLiesUnderEveryPageFromTheCursorWhereThePageEnded) {
  struct Case {
    std::string text;
    std::vector<double> barLefts;  // one page each, from the logical page's left edge
  };
  const Case cases[] = {
      // Each page ejected after a line end: the column is 0.
      {"a\r\n\x0c"
       "b\r\n\x0c",
       {0, 0}},
      // The last page ends after "abc" (no line end): the bar starts there.
      {"a\r\n\x0c"
       "abc",
       {0, 21.6}},
      // A form feed keeps the column: the bar starts there.
      {"ab\x0c"
       "c\r\n",
       {14.4, 0}},
  };
  for (const Case& c : cases) {
    const auto pages = Pages(kReset + kBarOverlay + c.text, PaperNamed("letter"));
    ASSERT_EQ(pages.size(), c.barLefts.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      ASSERT_EQ(pages[i].fills.size(), 1u);
      const Fill& bar = pages[i].fills[0];
      EXPECT_NEAR(bar.x - kLetterLeft, c.barLefts[i], 1e-6) << "page " << i;
      EXPECT_NEAR(bar.y, 36, 1e-6);
      EXPECT_NEAR(bar.height, 18, 1e-6);
      EXPECT_NEAR(bar.width, std::min(144.0, 576 - c.barLefts[i]), 1e-6);
      EXPECT_NEAR(bar.gray, 0.9, 1e-9);
    }
  }
}

TEST(PclInterpreter, RectangleSizesRoundUpToWholeDotsAndStayOnTheLogicalPage) {
  // 90 decipoints are 37.5 dots: 38. 3000 dots from the left edge reach
  // past Letter's 2400.
  const auto pages = Pages(kReset + "\x1b&a100V\x1b*c3000a90V\x1b*c0P", PaperNamed("letter"));
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].fills.size(), 1u);
  const Fill& fill = pages[0].fills[0];
  EXPECT_NEAR(fill.y, 36 + 10, 1e-9);
  EXPECT_NEAR(fill.height, 38 * 72.0 / 300, 1e-9);
  EXPECT_NEAR(fill.width, 576, 1e-9);
  EXPECT_EQ(fill.gray, 0);
}

TEST(PclInterpreter, EndlessOverstrikeAndUnendedMacrosStayWithinBounds) {
  std::string overstrike;
  for (int i = 0; i < 1'500'000; ++i) overstrike += "x\b";
  const auto pages = Pages(kReset + overstrike, PaperNamed("letter"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].characters.size(), std::size_t{1} << 20);

  PclInterpreter interpreter(PaperNamed("letter"), nullptr);
  const std::string unended = "\x1b&f0X" + std::string(100'000, 'y');
  interpreter.Feed(reinterpret_cast<const unsigned char*>(unended.data()), unended.size());
  EXPECT_EQ(interpreter.TakeSnapshot().printer.definition.size(), std::size_t{1} << 16);
  interpreter.Finish();
  EXPECT_EQ(interpreter.PagesPrinted(), 0u);
}

}  // namespace
}  // namespace vorn::render
