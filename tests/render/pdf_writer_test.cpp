// The listing PDF writer against the cairo writer it replaced, on listings
// of every layout, both symbol sets, both typefaces, box drawing and bars:
// the same pages pixel for pixel (rasterised at 100 dpi, within the
// rasteriser's noise), the same lines from the text layer, valid for qpdf,
// and the same bytes every time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_rig.h"
#include "tests/support/scratch_dir.h"

namespace vorn::render {
namespace {

using testing::CairoPdf;
using testing::ListingBytes;
using testing::PaperNamed;
using testing::Pdf;
using testing::RunTool;
using vorn::testing::ScratchDir;

struct Case {
  const char* name;
  std::string content;
  ListingOptions options;
  const char* paper = "letter";
};

std::string Text(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i)
    text += "line " + std::to_string(i) + "\tafter a tab (and) \\ {x} " +
            std::string(static_cast<std::size_t>(i % 7), ' ') + "word\n";
  return text;
}

// Every code from 128 to 255, rows of 16, and PC-8's box drawing as boxes.
std::string HighBytes() {
  std::string text;
  for (int row = 128; row < 256; row += 16) {
    for (int code = row; code < row + 16; ++code) text += static_cast<char>(code);
    text += "\n";
  }
  return text +
         "\xC9\xCD\xCD\xCB\xCD\xBB\n\xBA  \xBA \xBA\n\xC8\xCD\xCD\xCA\xCD\xBC\n\xDB\xB0\xB1\xB2\n";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const auto add = [&](const char* name, std::string content, auto set, const char* paper) {
    ListingOptions options;
    set(options);
    cases.push_back({name, std::move(content), options, paper});
  };
  add(
      "portrait, compressed, 8 lpi, bars", Text(100), [](ListingOptions&) {}, "letter");
  add(
      "landscape on A4", Text(70), [](ListingOptions& o) { o.Landscape = true; }, "a4");
  add(
      "full pitch at 6 lpi", Text(70),
      [](ListingOptions& o) {
        o.Compressed = false;
        o.LinesPerInch = 6;
      },
      "letter");
  add(
      "landscape, full pitch, 6 lpi, no bars", Text(50),
      [](ListingOptions& o) {
        o.Landscape = true;
        o.Compressed = false;
        o.LinesPerInch = 6;
        o.PrintBars = false;
      },
      "letter");
  add(
      "PC-8 and box drawing", HighBytes(), [](ListingOptions&) {}, "letter");
  add(
      "Roman-8", HighBytes(), [](ListingOptions& o) { o.IbmSymbolSet = false; }, "a4");
  add(
      "Line Printer typeface, PC-8", HighBytes() + Text(20),
      [](ListingOptions& o) {
        o.Variant = ListingVariant::Window;  // selects the typeface
        o.LinePrinterFont = true;
      },
      "letter");
  return cases;
}

struct Gray {
  int width = 0, height = 0;
  std::string pixels;
};

// Page page of pdf at 100 dpi in shades of grey, as poppler draws it.
Gray Rasterise(ScratchDir& dir, const std::string& name, const std::string& pdf, int page) {
  const std::string path = dir.Write(name + ".pdf", pdf);
  const std::string root = path.substr(0, path.size() - 4);
  RunTool({"pdftoppm", "-r", "100", "-gray", "-singlefile", "-f", std::to_string(page), "-l",
           std::to_string(page), path, root});
  const std::string pgm = vorn::testing::ReadWholeFile(root + ".pgm");
  Gray gray;
  // P5, width, height, 255, one blank each, then the pixels.
  std::size_t at = 2;
  int fields[3] = {};
  for (int& field : fields) {
    at = pgm.find_first_not_of(" \n", at);
    const std::size_t end = pgm.find_first_of(" \n", at);
    field = std::stoi(pgm.substr(at, end - at));
    at = end;
  }
  gray.width = fields[0];
  gray.height = fields[1];
  gray.pixels = pgm.substr(at + 1);
  EXPECT_EQ(gray.pixels.size(), static_cast<std::size_t>(gray.width) * gray.height);
  return gray;
}

int Pages(ScratchDir& dir, const std::string& pdf) {
  const std::string info = RunTool({"pdfinfo", dir.Write("count.pdf", pdf)});
  return std::stoi(info.substr(info.find("Pages:") + 6));
}

// The page's lines from pdftotext -layout, with runs of blanks made one
// and no blanks at either end: its layout places words by estimate.
std::vector<std::string> Lines(ScratchDir& dir, const std::string& pdf) {
  const std::string text =
      RunTool({"pdftotext", "-layout", "-enc", "UTF-8", dir.Write("text.pdf", pdf), "-"});
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\f') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
      if (c == '\f') lines.push_back("<page>");
    } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
      line += c;
    }
  }
  return lines;
}

TEST(PdfWriter, PagesLookAsCairoDrewThemAndGiveTheSameText) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string listing = ListingBytes(c.content, c.options);
    const std::string before = CairoPdf(listing, PaperNamed(c.paper));
    const std::string after = Pdf(listing, PaperNamed(c.paper));
    const int pages = Pages(dir, before);
    ASSERT_GE(pages, 1);
    EXPECT_EQ(Pages(dir, after), pages);
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const Gray old = Rasterise(dir, "before", before, page);
      const Gray now = Rasterise(dir, "after", after, page);
      ASSERT_EQ(now.width, old.width);
      ASSERT_EQ(now.height, old.height);
      int most = 0;
      std::size_t apart = 0, inked = 0;
      for (std::size_t i = 0; i < old.pixels.size(); ++i) {
        const int a = static_cast<unsigned char>(old.pixels[i]);
        const int b = static_cast<unsigned char>(now.pixels[i]);
        most = std::max(most, std::abs(a - b));
        // The rasteriser places glyphs to a quarter of a pixel: a position
        // on the edge of a quarter may fall either way, and moves an edge's
        // shade by at most a quarter of black.
        if (std::abs(a - b) > 72) ++apart;
        if (a < 128) ++inked;
      }
      // Something is drawn, and drawn alike: a glyph out of place or of
      // another shape would differ by far more.
      EXPECT_GT(inked, 1000u);
      EXPECT_LE(apart, 20u) << "largest difference " << most;
    }
    EXPECT_EQ(Lines(dir, after), Lines(dir, before));
    const std::string check = RunTool({"qpdf", "--check", dir.Write("check.pdf", after)});
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
  }
}

TEST(PdfWriter, TheSamePagesMakeTheSameBytesWithTheTitleInBothPlaces) {
  const std::string listing = ListingBytes(Text(300) + HighBytes(), ListingOptions());
  const std::string title =
      "Liste f\xC3\xBCr \xE2\x80\x9C"
      "a&b\xE2\x80\x9D.txt";
  const std::string first = Pdf(listing, PaperNamed("a4"), title);
  EXPECT_EQ(Pdf(listing, PaperNamed("a4"), title), first);
  ScratchDir dir;
  const std::string path = dir.Write("titled.pdf", first);
  const std::string info = RunTool({"pdfinfo", path});
  const std::size_t at = info.find("Title:");
  ASSERT_NE(at, std::string::npos) << info;
  const std::size_t value = info.find_first_not_of(' ', at + 6);
  EXPECT_EQ(info.substr(value, info.find('\n', at) - value), title);
  // The metadata stream says the same, and that the file is PDF/A-2b.
  const std::string metadata = RunTool({"pdfinfo", "-meta", path});
  EXPECT_NE(metadata.find("<pdfaid:part>2</pdfaid:part>"), std::string::npos) << metadata;
  EXPECT_NE(metadata.find("<pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos);
  EXPECT_NE(metadata.find(">Liste f\xC3\xBCr \xE2\x80\x9C"
                          "a&amp;b\xE2\x80\x9D.txt<"),
            std::string::npos)
      << metadata;
  const std::string check = RunTool({"qpdf", "--check", path});
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
  // Fonts embedded and cut down to the glyphs used.
  const std::string fonts = RunTool({"pdffonts", path});
  EXPECT_NE(fonts.find("+NimbusMonoPS-Regular"), std::string::npos) << fonts;
  for (std::size_t at = fonts.find('+'); at != std::string::npos; at = fonts.find('+', at + 1)) {
    const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
    EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;  // embedded, subset, map
  }
}

}  // namespace
}  // namespace vorn::render
