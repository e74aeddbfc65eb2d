// The least width of a window whose title must show whole: the title in the
// system's title font, plus room for the buttons of the window's frame.
// The frame is the window manager's; its font is the best guess there is.
#pragma once

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

namespace vorn {

inline constexpr int kTitleButtonsWidth = 120;

inline int WidthForTitle(const QString& title) {
  return QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont))
             .horizontalAdvance(title) +
         kTitleButtonsWidth;
}

}  // namespace vorn
