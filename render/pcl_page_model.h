// HP's PCL 5 model of the page: where the logical page lies on the paper,
// and the text area's defaults.
//
// Lengths are in PCL coordinate units of 1/7200 inch: every line spacing a
// printer accepts (1 to 48 lines per inch), every decipoint and every
// 300-per-inch dot is a whole number of them.
#pragma once

#include <cstdint>

#include "engine/job/paper.h"

namespace vorn::render {

using Units = std::int64_t;
inline constexpr Units kUnitsPerInch = 7200;
inline constexpr Units kUnitsPerDecipoint = 10;
inline constexpr Units kUnitsPerDot = 24;  // the PCL unit, 1/300 inch
inline constexpr double kUnitsPerPoint = 100;

// The page as the printer holds it in one orientation. The logical page
// spans the paper's whole length and lies centred across its width, inset
// by a fixed offset.
struct LogicalPage {
  double paperWidthPoints = 0;  // of the page as oriented: landscape is wide
  double paperHeightPoints = 0;
  Units left = 0;  // logical page's left edge from the paper's left edge
  Units width = 0;
  Units length = 0;  // the paper's length as oriented
};

// HP's table of logical pages: the paper in whole 300-per-inch dots, inset
// by 75 dots in portrait and 60 in landscape on inch-sized paper (Letter:
// 2400 and 3180 dots wide), by 71 and 59 on metric paper (A4: 2338 and
// 3389). Sizes the table does not list follow the same rule.
LogicalPage LogicalPageOf(const Paper& paper, bool landscape);

// Half an inch below the top of the logical page (the top of it on a page
// shorter than that).
Units DefaultTopMargin(const LogicalPage& page);

// The text length a printer falls back to: the logical page less the top
// margin and half an inch. HP words it in lines at the control panel's
// line spacing, which it derives from the same length, so the printer's
// text area is this length whatever the line spacing; kept as a length,
// not rounded to lines (on A4 at 8 lines per inch that is 85 lines in
// portrait and 58 in landscape).
Units DefaultTextLength(const LogicalPage& page, Units topMargin);

}  // namespace vorn::render
