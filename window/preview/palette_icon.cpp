#include "window/preview/palette_icon.h"

#include <QImage>
#include <QPixmap>
#include <QPolygonF>

namespace vorn {
namespace {

constexpr int kSides[] = {16, 22, 32};

QImage InInk(QImage image, const QColor& ink) {
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(line[x]));
  }
  return image;
}

}  // namespace

QIcon FollowingPalette(const QIcon& icon, const QPalette& palette) {
  if (icon.isNull()) return icon;
  const QColor ink = palette.color(QPalette::ButtonText);
  QIcon followed;
  for (const int side : kSides) {
    const QPixmap pixmap = icon.pixmap(side, side);
    if (!pixmap.isNull()) followed.addPixmap(QPixmap::fromImage(InInk(pixmap.toImage(), ink)));
  }
  return followed;
}

QIcon DrawnIcon(const std::function<void(QPainter&)>& draw, const QPalette& palette) {
  const QColor ink = palette.color(QPalette::ButtonText);
  QIcon icon;
  for (const int side : kSides) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

// Triangles, with a bar for the first and the last page.
QIcon PageArrowIcon(PageArrow which, const QPalette& palette) {
  const bool forward = which == PageArrow::Next || which == PageArrow::Last;
  const bool toEnd = which == PageArrow::First || which == PageArrow::Last;
  return DrawnIcon(
      [&](QPainter& painter) {
        painter.setBrush(painter.pen().color());
        const double tip = forward ? 12 : 4;
        const double base = forward ? 5 : 11;
        painter.drawPolygon(QPolygonF({QPointF(base, 3), QPointF(tip, 8), QPointF(base, 13)}));
        if (toEnd) painter.drawLine(QPointF(forward ? 14 : 2, 3), QPointF(forward ? 14 : 2, 13));
      },
      palette);
}

}  // namespace vorn
