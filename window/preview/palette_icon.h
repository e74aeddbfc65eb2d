// Icons that follow the palette: every picture on the toolbars is drawn in
// the palette's button text, on a light palette and a dark one, so that it
// keeps the contrast of the text beside it; a style's or a theme's picture
// in its own colours (black arrows, a dark cross) would nearly vanish on a
// dark one. Shared by the main form and the preview.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <functional>

namespace vorn {

// icon's shape in the palette's button text: every pixel takes that colour,
// its transparency kept.
QIcon FollowingPalette(const QIcon& icon, const QPalette& palette);

// A picture drawn by draw on a 16 by 16 grid (scaled for larger sizes) in
// the palette's button text.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw, const QPalette& palette);

// The preview's paging pictures: to the first, previous, next, last page.
enum class PageArrow { First, Previous, Next, Last };
QIcon PageArrowIcon(PageArrow which, const QPalette& palette);

}  // namespace vorn
