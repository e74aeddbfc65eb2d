#include "window/form/form_colours.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// The properties that keep a widget's given colours.
constexpr const char* kGivenText = "vornGivenText";
constexpr const char* kGivenMark = "vornGivenMark";
constexpr const char* kShowOnly = "vornShowOnly";

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

void ApplyText(QWidget* widget, const QColor& given) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, ReadableColour(given, palette));
  widget->setPalette(palette);
}

void ApplyMark(QWidget* widget, const QColor& given) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, ReadableColour(given, palette));
  widget->setPalette(palette);
}

void ApplyShowOnly(QWidget* widget) {
  QPalette palette = widget->palette();
  const QColor colour = ShowOnlyColour(palette);
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
      palette.setColor(group, role, colour);
  widget->setPalette(palette);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

QColor ReadableColour(const QColor& given, const QPalette& palette) {
  if (!IsDarkPalette(palette)) return given;
  const QColor window = palette.color(QPalette::Active, QPalette::Window);
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor hsl = given.toHsl();
  // Lighter in steps, the hue and saturation kept; white reads on any dark
  // background.
  for (int lightness = hsl.lightness(); lightness <= 255; ++lightness) {
    const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
    if (ContrastRatio(candidate, window) >= kLeastContrast &&
        ContrastRatio(candidate, base) >= kLeastContrast)
      return candidate;
  }
  return QColor(Qt::white);
}

QColor ShowOnlyColour(const QPalette& palette) {
  if (!IsDarkPalette(palette)) return kMoneyGreen;
  const QColor window = palette.color(QPalette::Active, QPalette::Window);
  const auto mix = [](int a, int b) { return (a + b) / 2; };
  return QColor(mix(kMoneyGreen.red(), window.red()), mix(kMoneyGreen.green(), window.green()),
                mix(kMoneyGreen.blue(), window.blue()));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  widget->setProperty(kGivenText, colour);
  ApplyText(widget, colour);
}

void SetMarkColour(QWidget* widget, const QColor& colour) {
  widget->setProperty(kGivenMark, colour);
  ApplyMark(widget, colour);
}

void SetShowOnlyColours(QWidget* widget) {
  widget->setProperty(kShowOnly, true);
  ApplyShowOnly(widget);
}

void FollowPalette(QWidget* widget) {
  QList<QWidget*> widgets = widget->findChildren<QWidget*>();
  widgets.prepend(widget);
  for (QWidget* each : widgets) {
    if (const QVariant given = each->property(kGivenText); given.isValid())
      ApplyText(each, given.value<QColor>());
    if (const QVariant given = each->property(kGivenMark); given.isValid())
      ApplyMark(each, given.value<QColor>());
    if (each->property(kShowOnly).toBool()) ApplyShowOnly(each);
  }
}

}  // namespace vorn
