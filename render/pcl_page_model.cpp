#include "render/pcl_page_model.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {
namespace {

constexpr Units kHalfInch = kUnitsPerInch / 2;

}  // namespace

LogicalPage LogicalPageOf(const Paper& paper, bool landscape) {
  LogicalPage page;
  page.paperWidthPoints = landscape ? paper.heightPoints : paper.widthPoints;
  page.paperHeightPoints = landscape ? paper.widthPoints : paper.heightPoints;
  page.left = LogicalPageInsetDots(paper, landscape) * kUnitsPerDot;
  page.width = LogicalPageWidthDots(paper, landscape) * kUnitsPerDot;
  page.length = PaperLengthDots(paper, landscape) * kUnitsPerDot;
  return page;
}

Units DefaultTopMargin(const LogicalPage& page) { return page.length < kHalfInch ? 0 : kHalfInch; }

Units DefaultTextLength(const LogicalPage& page, Units topMargin) {
  const Units length = page.length - topMargin - kHalfInch;
  // HP: a text length under half an inch is set to the most there is.
  return length < kHalfInch ? page.length - topMargin : length;
}

}  // namespace vorn::render
