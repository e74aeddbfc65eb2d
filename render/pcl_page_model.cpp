#include "render/pcl_page_model.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {
namespace {

constexpr Units kHalfInch = kUnitsPerInch / 2;

// Whole 300-per-inch dots, as HP's table counts the paper (A4's 297 mm are
// 3507 dots).
Units Dots(double points) { return static_cast<Units>(std::floor(points * 300 / 72 + 1e-6)); }

}  // namespace

LogicalPage LogicalPageOf(const Paper& paper, bool landscape) {
  const Units widthDots = Dots(landscape ? paper.heightPoints : paper.widthPoints);
  const Units lengthDots = Dots(landscape ? paper.widthPoints : paper.heightPoints);
  const Units insetDots = paper.metric ? (landscape ? 59 : 71) : (landscape ? 60 : 75);
  LogicalPage page;
  page.paperWidthPoints = landscape ? paper.heightPoints : paper.widthPoints;
  page.paperHeightPoints = landscape ? paper.widthPoints : paper.heightPoints;
  page.left = insetDots * kUnitsPerDot;
  page.width = std::max<Units>(widthDots - 2 * insetDots, 0) * kUnitsPerDot;
  page.length = lengthDots * kUnitsPerDot;
  return page;
}

Units DefaultTopMargin(const LogicalPage& page) { return page.length < kHalfInch ? 0 : kHalfInch; }

Units DefaultTextLength(const LogicalPage& page, Units topMargin) {
  const Units length = page.length - topMargin - kHalfInch;
  // HP: a text length under half an inch is set to the most there is.
  return length < kHalfInch ? page.length - topMargin : length;
}

}  // namespace vorn::render
