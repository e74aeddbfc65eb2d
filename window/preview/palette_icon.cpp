#include "window/preview/palette_icon.h"

#include <QImage>
#include <QPixmap>

namespace vorn {
namespace {

// Pixels darker than this are the picture's lines, not its colours.
constexpr int kDarkLightness = 96;

}  // namespace

QIcon FollowingPalette(const QIcon& icon, const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor ink = palette.color(QPalette::ButtonText);
  if (window.lightness() >= ink.lightness() || icon.isNull()) return icon;
  QIcon followed;
  for (const int side : {16, 22, 32}) {
    QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = QColor::fromRgba(line[x]);
        if (pixel.alpha() != 0 && pixel.lightness() < kDarkLightness)
          line[x] = qRgba(ink.red(), ink.green(), ink.blue(), pixel.alpha());
      }
    }
    followed.addPixmap(QPixmap::fromImage(image));
  }
  return followed;
}

}  // namespace vorn
