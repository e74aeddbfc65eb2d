// Where a listing's text and bars land on the page, against values worked
// out by hand from HP's PCL 5 page model, for portrait and landscape,
// Letter and A4, 6 and 8 lines per inch, compressed and full pitch. Text
// positions are read from the laid-out page, bars from a 300-per-inch
// image of it; all must agree within 1/300 inch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/job/paper.h"
#include "render/page_image.h"
#include "render/pcl_page_model.h"
#include "tests/render/render_rig.h"

namespace vorn::render {
namespace {

using testing::ListingBytes;
using testing::Pages;
using testing::PaperNamed;
using testing::WithTextLength;

TEST(LogicalPage, LogicalPagesFollowHpsTable) {
  struct Case {
    const char* paper;
    bool landscape;
    long leftDots, widthDots, lengthDots;
  };
  const Case cases[] = {
      {"letter", false, 75, 2400, 3300},    {"letter", true, 60, 3180, 2550},
      {"legal", false, 75, 2400, 4200},     {"legal", true, 60, 4080, 2550},
      {"a4", false, 71, 2338, 3507},        {"a4", true, 59, 3389, 2480},
      {"executive", false, 75, 2025, 3150}, {"a3", false, 71, 3365, 4960},
  };
  for (const Case& c : cases) {
    const LogicalPage page = LogicalPageOf(*PaperByName(c.paper), c.landscape);
    EXPECT_EQ(page.left, c.leftDots * kUnitsPerDot) << c.paper << c.landscape;
    EXPECT_EQ(page.width, c.widthDots * kUnitsPerDot) << c.paper << c.landscape;
    EXPECT_EQ(page.length, c.lengthDots * kUnitsPerDot) << c.paper << c.landscape;
  }
}

constexpr double kDot = 72.0 / 300;  // points
constexpr double kTolerance = kDot;

// The logical page's left edge and width in points: HP's table in dots
// (Letter 75 and 2400 in portrait, 60 and 3180 in landscape; A4 71 and
// 2338, 59 and 3389) times 72/300.
struct PaperCase {
  const char* paper;
  bool landscape;
  double left, width;
};
constexpr PaperCase kPapers[] = {
    {"letter", false, 18.0, 576.0},
    {"letter", true, 14.4, 763.2},
    {"a4", false, 17.04, 561.12},
    {"a4", true, 14.16, 813.36},
};

struct Expected {
  double firstBaseline;  // page 1: placed again at the listing's line spacing
  double laterBaseline;  // page 2 on: top margin + 3/4 of the set VMI
  double linePitch;
  double column;
  double barHeight, barPeriod, barWidth;
  int bars;
};

Expected Expect(const PaperCase& paper, int lpi, bool compressed) {
  Expected e;
  e.linePitch = 72.0 / lpi;
  e.laterBaseline = 36 + 0.75 * e.linePitch;
  e.firstBaseline = e.laterBaseline;
  e.column = compressed ? 72 / 16.66 : 7.2;
  // Console bars: 2 lines at 8 lpi, 3 at 6 (18 or 36 points), over 10 inches
  // of text in portrait and 7.5 in landscape, 8 or 10.5 inches wide but
  // never past the logical page.
  e.barHeight = lpi == 8 ? 18 : 36;
  e.barPeriod = 2 * e.barHeight;
  const double textHeight = paper.landscape ? 540 : 720;
  e.bars = static_cast<int>(std::ceil(textHeight / e.barPeriod));
  e.barWidth = std::min(paper.landscape ? 756.0 : 576.0, paper.width);
  return e;
}

std::string ManyLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

const PlacedCharacter* FirstOnBaseline(const PageContent& page, double baseline) {
  for (const TextRun& run : page.runs)
    if (std::abs(run.baseline - baseline) < 0.01 && run.count != 0)
      return &page.characters[run.first];
  return nullptr;
}

// The bars' 10 % shading, as light as HP's pattern prints it (97 % white),
// and not the white of the paper.
bool IsBarGray(unsigned char green) { return green > 150 && green < 252; }

// Gray runs down one pixel column: (top, height) in points.
std::vector<std::pair<double, double>> GrayRunsDown(cairo_surface_t* image, double xPoints) {
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int height = cairo_image_surface_get_height(image);
  const int x = static_cast<int>(xPoints / kDot);
  std::vector<std::pair<double, double>> runs;
  int start = -1;
  for (int y = 0; y <= height; ++y) {
    bool gray = false;
    if (y < height) {
      const unsigned char green = data[y * stride + x * 4 + 1];
      gray = IsBarGray(green);
    }
    if (gray && start < 0) start = y;
    if (!gray && start >= 0) {
      runs.push_back({start * kDot, (y - start) * kDot});
      start = -1;
    }
  }
  return runs;
}

// (left, width) in points of the gray run across one pixel row.
std::pair<double, double> GrayRunAcross(cairo_surface_t* image, double yPoints) {
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* row =
      cairo_image_surface_get_data(image) + static_cast<int>(yPoints / kDot) * stride;
  const int width = cairo_image_surface_get_width(image);
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x) {
    const unsigned char green = row[x * 4 + 1];
    if (IsBarGray(green)) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return {first * kDot, (last - first + 1) * kDot};
}

TEST(PageGeometry, TextAndBarsStandWhereThePclModelPutsThem) {
  for (const PaperCase& paperCase : kPapers)
    for (int lpi : {6, 8})
      for (bool compressed : {true, false}) {
        SCOPED_TRACE(std::string(paperCase.paper) +
                     (paperCase.landscape ? " landscape " : " portrait ") + std::to_string(lpi) +
                     " lpi " + (compressed ? "compressed" : "full"));
        ListingOptions options;
        options.Landscape = paperCase.landscape;
        options.LinesPerInch = lpi;
        options.Compressed = compressed;
        const int linesPerPage = (paperCase.landscape ? 15 : 20) * lpi / 2;
        const std::string bytes =
            WithTextLength(ListingBytes(ManyLines(linesPerPage + 10), options), linesPerPage);
        const auto pages = Pages(bytes, PaperNamed(paperCase.paper));
        ASSERT_EQ(pages.size(), 2u);
        const Expected e = Expect(paperCase, lpi, compressed);

        // The header's "F" of "File:" in column 3, the first line's number in
        // column 7, two lines below.
        for (int page = 0; page < 2; ++page) {
          const double first = page == 0 ? e.firstBaseline : e.laterBaseline;
          const PlacedCharacter* header = FirstOnBaseline(pages[page], first);
          ASSERT_NE(header, nullptr) << "no header on page " << page + 1;
          EXPECT_EQ(header->character, U'F');
          EXPECT_NEAR(header->x, paperCase.left + 2 * e.column, kTolerance);
          const PlacedCharacter* number = FirstOnBaseline(pages[page], first + 2 * e.linePitch);
          ASSERT_NE(number, nullptr);
          EXPECT_NEAR(number->x, paperCase.left + (page == 0 ? 6 : 5) * e.column, kTolerance);
        }

        // Bars, from the image of page 1, in a column the text leaves blank.
        ImageSurface image = RenderPageImage(pages[0], 300);
        const int columns =
            compressed ? (paperCase.landscape ? 176 : 133) : (paperCase.landscape ? 105 : 80);
        const auto bars = GrayRunsDown(image.get(), paperCase.left + (columns - 12) * e.column);
        ASSERT_EQ(static_cast<int>(bars.size()), e.bars);
        for (int i = 0; i < e.bars; ++i) {
          EXPECT_NEAR(bars[i].first, 36 + i * e.barPeriod, kTolerance) << "bar " << i;
          EXPECT_NEAR(bars[i].second, e.barHeight, kTolerance) << "bar " << i;
        }
        const auto [left, width] = GrayRunAcross(image.get(), 36 + e.barPeriod + e.barHeight / 2);
        EXPECT_NEAR(left, paperCase.left, kTolerance);
        EXPECT_NEAR(width, e.barWidth, kTolerance);
      }
}

// The bars start at the logical page's left edge on every page, however
// the page before ended: a form feed in mid-line, an empty file, a last
// line without its line end. A line after a form feed starts in column 0,
// its number as wide as on page 1.
TEST(PageGeometry, BarsStartAtTheLeftEdgeAfterAnyPageEnd) {
  struct Case {
    const char* name;
    std::string content;
    std::size_t pages;
  };
  const Case cases[] = {
      {"form feed", "ab\fcd\n", 2},
      {"empty file", "", 1},
      {"no final line end", "ab\ncd", 1},
      {"no final line end after a form feed", "ab\fcd", 2},
  };
  const double left = 18, column = 7.2, firstBaseline = 36 + 0.75 * 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingOptions options;
    options.Compressed = false;
    const auto pages = Pages(ListingBytes(c.content, options), PaperNamed("letter"));
    ASSERT_EQ(pages.size(), c.pages);
    for (const PageContent& page : pages) {
      ASSERT_FALSE(page.fills.empty());
      for (const Fill& bar : page.fills) EXPECT_NEAR(bar.x, left, 1e-9);
    }
    if (c.pages == 2) {
      EXPECT_EQ(testing::LineText(pages[1], firstBaseline, left, column), "      2: cd");
    }
  }
}

}  // namespace
}  // namespace vorn::render
