// The glyphs as a printer's fonts print them: Courier's capitals as tall as
// the printer's Courier at each pitch, descenders clear of the next line's
// capitals at every pitch and line spacing, in both typefaces; and the
// PDF's text layer naming each character as its symbol set has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/page_image.h"
#include "tests/render/render_rig.h"
#include "tests/support/scratch_dir.h"

namespace vorn::render {
namespace {

using testing::ListingBytes;
using testing::Pages;
using testing::PaperNamed;

constexpr double kDpi = 300, kPixel = 72 / kDpi;

// The first and last pixel rows with ink (darker than half grey) in a box
// of the image, in points; {1, 0} when there is none.
std::pair<double, double> InkRows(cairo_surface_t* image, double left, double right, double top,
                                  double bottom) {
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  int first = -1, last = -1;
  for (int y = static_cast<int>(top / kPixel); y < static_cast<int>(bottom / kPixel); ++y)
    for (int x = static_cast<int>(left / kPixel); x < static_cast<int>(right / kPixel); ++x)
      if (data[y * stride + x * 4 + 1] < 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  if (first < 0) return {1, 0};
  return {first * kPixel, (last + 1) * kPixel};
}

// The runs on a page whose text, blanks left out, ends with `ending`.
std::vector<const TextRun*> RunsEndingWith(const PageContent& page, const std::u32string& ending) {
  std::vector<const TextRun*> found;
  for (const TextRun& run : page.runs) {
    if (run.count < ending.size()) continue;
    std::u32string text;
    for (std::uint32_t i = run.first + run.count - ending.size(); i < run.first + run.count; ++i)
      text += page.characters[i].character;
    if (text == ending) found.push_back(&run);
  }
  return found;
}

TEST(Typeface, CapitalsAsTallAsAPrintersCourierAndDescendersClearOfTheNextLine) {
  struct Case {
    bool compressed;
    int lpi;
    bool linePrinter;
    double capHeight;  // points; 0: not known for the typeface
  };
  // An HP printer's Courier: 6.72 pt capitals at 10 characters per inch
  // (12 points), 4.08 pt at 16.67.
  const Case cases[] = {
      {false, 6, false, 6.72}, {false, 8, false, 6.72}, {true, 6, false, 4.08},
      {true, 8, false, 4.08},  {false, 8, true, 0},     {true, 8, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.compressed ? "compressed " : "full pitch ") + std::to_string(c.lpi) +
                 " lpi" + (c.linePrinter ? " Line Printer" : " Courier"));
    ListingOptions options;
    options.Variant = ListingVariant::Window;  // selects the typeface
    options.Compressed = c.compressed;
    options.LinesPerInch = c.lpi;
    options.LinePrinterFont = c.linePrinter;
    options.PrintBars = false;
    // Capitals and descenders, each with a blank line above and below.
    const auto pages = Pages(ListingBytes("HHHHH\n\ngjpqy\n\n", options), PaperNamed("letter"));
    ASSERT_EQ(pages.size(), 1u);
    const PageContent& page = pages[0];
    ASSERT_EQ(page.fonts.size(), 1u);
    EXPECT_EQ(page.fonts[0].linePrinter, c.linePrinter);
    const auto capitals = RunsEndingWith(page, U"HHHHH");
    const auto descenders = RunsEndingWith(page, U"gjpqy");
    ASSERT_EQ(capitals.size(), 1u);
    ASSERT_EQ(descenders.size(), 1u);
    const double line = 72.0 / c.lpi;
    const auto inkOf = [&](const TextRun& run, const ImageSurface& image) {
      const double left = page.characters[run.first + run.count - 5].x;
      const double right = page.characters[run.first + run.count - 1].x;
      return InkRows(image.get(), left, right, run.baseline - line, run.baseline + line);
    };
    ImageSurface image = RenderPageImage(page, kDpi);
    const auto [capTop, capBottom] = inkOf(*capitals[0], image);
    ASSERT_LT(capTop, capBottom);
    if (c.capHeight != 0) {
      EXPECT_NEAR(capBottom - capTop, c.capHeight, kPixel);
    }
    const auto [descTop, descBottom] = inkOf(*descenders[0], image);
    ASSERT_LT(descTop, descBottom);
    // Set one line apart, the lowest descender ends above the capitals'
    // tops (within the pixel either is measured to).
    const double descent = descBottom - descenders[0]->baseline;
    const double rise = capitals[0]->baseline - capTop;
    EXPECT_GT(descent, 0);
    EXPECT_LE(descent + rise, line + kPixel);
  }
}

// Roman-8's grave accent (0xA9, U+02CB) is drawn with the font's ASCII
// grave accent, and the text layer still tells the two apart.
TEST(Typeface, TheTextLayerNamesEachCharacterAsItsSymbolSetHasIt) {
  vorn::testing::ScratchDir dir;
  ListingOptions roman8;
  roman8.IbmSymbolSet = false;
  const std::string pdf = testing::Pdf(ListingBytes("a`b\xa9"
                                                    "c\x7f"
                                                    "d\n",
                                                    roman8),
                                       PaperNamed("letter"));
  const std::string text =
      testing::RunTool({"pdftotext", "-layout", "-enc", "UTF-8", dir.Write("t.pdf", pdf), "-"});
  EXPECT_NE(text.find("a`b\u02CBc\u2592d"), std::string::npos) << text;
}

}  // namespace
}  // namespace vorn::render
