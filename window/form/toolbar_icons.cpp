#include "window/form/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace vorn {
namespace {

// A small printer: body, paper coming out, a light.
QIcon PaintedPrinter() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(Qt::white);
  painter.drawRect(4, 1, 7, 5);
  painter.setBrush(QColor(160, 160, 160));
  painter.drawRect(1, 6, 13, 6);
  painter.setBrush(Qt::white);
  painter.drawRect(4, 10, 7, 5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 160, 0));
  painter.drawRect(11, 8, 2, 2);
  painter.end();
  return QIcon(pixmap);
}

// A page with lines of text under a magnifying glass.
QIcon PaintedPreview() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(Qt::white);
  painter.drawRect(1, 0, 10, 13);
  painter.setPen(QColor(0, 128, 0));
  for (int y = 3; y <= 9; y += 3) painter.drawLine(3, y, 9, y);
  painter.setPen(QPen(QColor(32, 32, 32), 1.5));
  painter.setBrush(QColor(200, 224, 255, 180));
  painter.drawEllipse(QPointF(9.5, 9.5), 3.5, 3.5);
  painter.drawLine(QPointF(12, 12), QPointF(15, 15));
  painter.end();
  return QIcon(pixmap);
}

// A letter in a box, for a style without a picture of its own.
QIcon PaintedLetter(QChar letter) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(QColor(224, 224, 240));
  painter.drawRoundedRect(0, 0, 15, 15, 3, 3);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
  painter.end();
  return QIcon(pixmap);
}

QChar LetterOf(ToolbarIcon which) {
  switch (which) {
    case ToolbarIcon::Open:
      return u'O';
    case ToolbarIcon::DeleteEntry:
      return u'D';
    case ToolbarIcon::ClearList:
      return u'C';
    case ToolbarIcon::Print:
      return u'P';
    case ToolbarIcon::Preview:
      return u'V';
    case ToolbarIcon::About:
      return u'?';
    case ToolbarIcon::Exit:
      return u'X';
  }
  return u' ';
}

QIcon Fallback(ToolbarIcon which, const QStyle& style) {
  switch (which) {
    case ToolbarIcon::Open:
      return style.standardIcon(QStyle::SP_DialogOpenButton);
    case ToolbarIcon::DeleteEntry:
      return style.standardIcon(QStyle::SP_TrashIcon);
    case ToolbarIcon::ClearList:
      return style.standardIcon(QStyle::SP_DialogResetButton);
    case ToolbarIcon::Print:
      return PaintedPrinter();
    case ToolbarIcon::Preview:
      return PaintedPreview();
    case ToolbarIcon::About:
      return style.standardIcon(QStyle::SP_MessageBoxInformation);
    case ToolbarIcon::Exit:
      return style.standardIcon(QStyle::SP_DialogCloseButton);
  }
  return {};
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

QIcon ToolbarIconFor(ToolbarIcon which, const QStyle& style) {
  QIcon fallback = Fallback(which, style);
  // Some styles have no picture for a standard icon; paint one then.
  if (fallback.pixmap(16, 16).isNull()) fallback = PaintedLetter(LetterOf(which));
  return QIcon::fromTheme(QString::fromLatin1(ThemeName(which)), fallback);
}

}  // namespace vorn
