// The main form's colours, shared by its controls and its handlers. On a
// light palette the given colours stand as they are; on a dark one each
// becomes a lighter form of its hue that still reads against the window's
// background (a contrast of at least 4.5:1, WCAG AA), since the given ones
// nearly vanish there.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace vorn {

inline const QColor kPurple(128, 0, 128);
inline const QColor kRed(255, 0, 0);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kMoneyGreen(192, 220, 192);

// The contrast a text needs against its background on a dark palette.
inline constexpr double kLeastContrast = 4.5;

// WCAG 2's contrast of two colours, from 1 (none) to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// A palette whose window is darker than its text.
bool IsDarkPalette(const QPalette& palette);
// given, or on a dark palette the lightest-needed form of its hue that has
// kLeastContrast against the window and the base colour of palette.
QColor ReadableColour(const QColor& given, const QPalette& palette);
// The money green of the boxes shown for show only: on a dark palette
// dimmed towards the window, so that they look disabled there too.
QColor ShowOnlyColour(const QPalette& palette);

// The widget's text in given's readable form; kept with the widget, so
// that FollowPalette can choose it again when the palette changes.
void SetTextColour(QWidget* widget, const QColor& colour);
// The mark of a check box or radio button, drawn in the text colour.
void SetMarkColour(QWidget* widget, const QColor& colour);
// Text and mark greyed in money green, in every colour group.
void SetShowOnlyColours(QWidget* widget);
// Chooses the colours set above again for widget and its children, for
// the palette they have now.
void FollowPalette(QWidget* widget);

}  // namespace vorn
