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
      // 127 prints HP's shaded box.
      {kReset + "a\x01\x1c"
                "b\x85\x9f"
                "c\x7f"
                "d",
       "abc\u2592d"},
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

// The overlay is drawn from the home position wherever the page left the
// cursor, and the next page goes on from where the overlay left it: the
// bar macro pushes and pops the cursor, so at the left edge.
TEST(PclInterpreter, TheOverlayLiesUnderEveryPageFromTheLeftEdge) {
  struct Case {
    std::string text;
    std::size_t pages;
    std::string secondPageFirstLine;
  };
  const Case cases[] = {
      {"a\r\n\x0c"
       "b\r\n\x0c",
       2, "b"},
      // The last page ends after "abc", with no line end.
      {"a\r\n\x0c"
       "abc",
       2, "abc"},
      // A form feed in mid-line: the next page begins at the left edge.
      {"ab\x0c"
       "c\r\n",
       2, "c"},
      {"", 0, ""},
      {"\x0c", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const auto pages = Pages(kReset + kBarOverlay + c.text, PaperNamed("letter"));
    ASSERT_EQ(pages.size(), c.pages);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      ASSERT_EQ(pages[i].fills.size(), 1u);
      const Fill& bar = pages[i].fills[0];
      EXPECT_NEAR(bar.x, kLetterLeft, 1e-6) << "page " << i;
      EXPECT_NEAR(bar.y, 36, 1e-6);
      EXPECT_NEAR(bar.height, 18, 1e-6);
      EXPECT_NEAR(bar.width, 144.0, 1e-6);
      // HP's 10 % shading: 8 dots of its 16 by 16 pattern.
      EXPECT_NEAR(bar.gray, 1 - 8.0 / 256, 1e-9);
    }
    if (pages.size() == 2) {
      EXPECT_EQ(LineText(pages[1], kFirstBaseline, kLetterLeft, 7.2), c.secondPageFirstLine);
    }
  }
}

// What would eject a page from inside the overlay is left undone: the
// overlay draws on the page it was run for, and no page comes of it.
TEST(PclInterpreter, AnOverlayPrintsNoPage) {
  const std::string overlays[] = {
      "\x1b&f1Y\x1b&f0X\x1b&l1Ox\x1b&f1X\x1b&f4X",
      "\x1b&f1Y\x1b&f0Xx\x0cy\x1b&f1X\x1b&f4X",
      "\x1b&f1Y\x1b&f0X" + Lines(100) + "\x1b&f1X\x1b&f4X",
      "\x1b&f1Y\x1b&f0Xx\x1b"
      "Ey\x1b&f1X\x1b&f4X",
  };
  for (const std::string& overlay : overlays) {
    SCOPED_TRACE(::testing::PrintToString(overlay).substr(0, 40));
    const auto pages = Pages(kReset + overlay + "a\x0c" + "b\x0c", PaperNamed("letter"));
    EXPECT_EQ(pages.size(), 2u);
    PclInterpreter counter(PaperNamed("letter"), nullptr);
    const std::string stream = kReset + overlay + "a\x0c" + "b\x0c";
    counter.Feed(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
    counter.Finish();
    EXPECT_EQ(counter.PagesPrinted(), 2u);
  }
}

// The first line's baseline follows a new line spacing until the page has
// something on it or the cursor has moved.
TEST(PclInterpreter, TheFirstLineFollowsTheLineSpacingUntilThePageIsBegun) {
  struct Case {
    std::string stream;
    double baseline;
  };
  const Case cases[] = {
      {kReset + "\x1b&l8Dx", 36 + 0.75 * 9}, {kReset + "\x1b&l6D\x1b&l8D\x1b&l3Dx", 36 + 0.75 * 24},
      {"x\x0c\x1b&l8Dy", 36 + 0.75 * 9},  // the second page's, below
      {kReset + "x\x1b&l8Dy", 45},           {kReset + "\x1b&a0V\x1b&l8Dx", 36},
      {kReset + "\n\x1b&l8Dx", 45 + 12},
  };
  for (const Case& c : cases) {
    const auto pages = Pages(c.stream, PaperNamed("letter"));
    ASSERT_FALSE(pages.empty());
    const PageContent& page = pages.back();
    ASSERT_FALSE(page.runs.empty()) << ::testing::PrintToString(c.stream);
    EXPECT_NEAR(page.runs.back().baseline, c.baseline, 1e-9) << ::testing::PrintToString(c.stream);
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
