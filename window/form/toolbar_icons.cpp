#include "window/form/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "window/preview/palette_icon.h"

namespace vorn {
namespace {

// Line pictures on a 16 by 16 grid in the pen's colour.
void DrawFolder(QPainter& p) {
  p.drawPolyline(QPolygonF({QPointF(1.5, 13.5), QPointF(1.5, 3), QPointF(6, 3), QPointF(7.5, 5),
                            QPointF(13.5, 5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
  p.drawLine(QPointF(1.5, 7.5), QPointF(13.5, 7.5));
}

void DrawRemove(QPainter& p) {
  for (const double y : {3.0, 6.0}) p.drawLine(QPointF(2, y), QPointF(14, y));
  QPen thick = p.pen();
  thick.setWidthF(2.5);
  p.setPen(thick);
  p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
}

void DrawClear(QPainter& p) {
  for (const double y : {3.0, 7.0, 11.0}) p.drawLine(QPointF(2, y), QPointF(9, y));
  p.drawLine(QPointF(10, 9), QPointF(15, 14));
  p.drawLine(QPointF(15, 9), QPointF(10, 14));
}

void DrawPrinter(QPainter& p) {
  p.drawRect(QRectF(4.5, 1.5, 7, 4));
  p.drawRect(QRectF(1.5, 5.5, 13, 6));
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
  p.drawPoint(QPointF(12, 7.5));
}

void DrawPreview(QPainter& p) {
  p.drawRect(QRectF(1.5, 0.75, 9, 12.5));
  for (const double y : {3.5, 6.0}) p.drawLine(QPointF(3.5, y), QPointF(8.5, y));
  p.drawEllipse(QPointF(9.5, 9.5), 3.25, 3.25);
  QPen thick = p.pen();
  thick.setWidthF(2.25);
  p.setPen(thick);
  p.drawLine(QPointF(12, 12), QPointF(15, 15));
}

void DrawAbout(QPainter& p) {
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  QPen thick = p.pen();
  thick.setWidthF(2);
  p.setPen(thick);
  p.drawLine(QPointF(8, 7), QPointF(8, 11.5));
  p.drawPoint(QPointF(8, 4.5));
}

// A door left by an arrow.
void DrawExit(QPainter& p) {
  p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(9, 1.5), QPointF(2, 1.5), QPointF(2, 14.5),
                            QPointF(9, 14.5), QPointF(9, 12)}));
  p.drawLine(QPointF(5.5, 8), QPointF(14.5, 8));
  p.drawPolyline(QPolygonF({QPointF(11.5, 5), QPointF(14.5, 8), QPointF(11.5, 11)}));
}

void Draw(ToolbarIcon which, QPainter& painter) {
  switch (which) {
    case ToolbarIcon::Open:
      return DrawFolder(painter);
    case ToolbarIcon::DeleteEntry:
      return DrawRemove(painter);
    case ToolbarIcon::ClearList:
      return DrawClear(painter);
    case ToolbarIcon::Print:
      return DrawPrinter(painter);
    case ToolbarIcon::Preview:
      return DrawPreview(painter);
    case ToolbarIcon::About:
      return DrawAbout(painter);
    case ToolbarIcon::Exit:
      return DrawExit(painter);
  }
}

const char* ThemeName(ToolbarIcon which) {
  switch (which) {
    case ToolbarIcon::Open:
      return "document-open";
    case ToolbarIcon::DeleteEntry:
      return "list-remove";
    case ToolbarIcon::ClearList:
      return "edit-clear";
    case ToolbarIcon::Print:
      return "document-print";
    case ToolbarIcon::Preview:
      return "document-print-preview";
    case ToolbarIcon::About:
      return "help-about";
    case ToolbarIcon::Exit:
      return "application-exit";
  }
  return "";
}

}  // namespace

QIcon ToolbarIconFor(ToolbarIcon which, const QPalette& palette) {
  const QIcon theme = QIcon::fromTheme(QString::fromLatin1(ThemeName(which)));
  if (!theme.isNull()) return FollowingPalette(theme, palette);
  return DrawnIcon([which](QPainter& painter) { Draw(which, painter); }, palette);
}

}  // namespace vorn
