// The toolbar's icons: the desktop theme's where there is a theme, else the
// style's standard ones, else one painted here, so no button is blank.
#pragma once

#include <QIcon>

class QStyle;

namespace vorn {

enum class ToolbarIcon { Open, DeleteEntry, ClearList, Print, Preview, About, Exit };

QIcon ToolbarIconFor(ToolbarIcon which, const QStyle& style);

}  // namespace vorn
