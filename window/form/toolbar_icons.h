// The toolbar's icons: the desktop theme's where there is a theme, else one
// drawn here; either way in the palette's button text, so every picture
// keeps the contrast of the text on a light palette and a dark one.
#pragma once

#include <QIcon>
#include <QPalette>

namespace vorn {

enum class ToolbarIcon { Open, DeleteEntry, ClearList, Print, Preview, About, Exit };

QIcon ToolbarIconFor(ToolbarIcon which, const QPalette& palette);

}  // namespace vorn
