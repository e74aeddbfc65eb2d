// The main form's colours, shared by its controls and its handlers.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace vorn {

inline const QColor kPurple(128, 0, 128);
inline const QColor kRed(255, 0, 0);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kMoneyGreen(192, 220, 192);

inline void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace vorn
