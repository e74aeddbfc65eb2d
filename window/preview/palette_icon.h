// Icons that follow the palette: the style's and a theme's dark pictures
// (arrows, crosses) drawn in the palette's button text on a dark palette,
// where black would nearly vanish. Shared by the main form and the preview.
#pragma once

#include <QIcon>
#include <QPalette>

namespace vorn {

// icon as it is on a light palette; on a dark one its dark pixels take the
// colour of the palette's button text, their transparency kept.
QIcon FollowingPalette(const QIcon& icon, const QPalette& palette);

}  // namespace vorn
