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
  double firstBaseline;  // page 1: top margin + 3/4 of the reset's 6 lpi
  double laterBaseline;  // page 2 on: top margin + 3/4 of the set VMI
  double linePitch;
  double column;
  double barHeight, barPeriod, barWidth;
  int bars;
};

Expected Expect(const PaperCase& paper, int lpi, bool compressed) {
  Expected e;
  e.firstBaseline = 36 + 0.75 * 12;
  e.linePitch = 72.0 / lpi;
  e.laterBaseline = 36 + 0.75 * e.linePitch;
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
      gray = green > 150 && green < 245;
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
    if (green > 150 && green < 245) {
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

}  // namespace
}  // namespace vorn::render
