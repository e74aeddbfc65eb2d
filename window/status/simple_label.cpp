#include "window/status/simple_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vorn {

TSimpleLabel::TSimpleLabel(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(true);
  setTextFormat(Qt::PlainText);
}

void TSimpleLabel::SetCaption(const QString& caption) {
  setText(caption);
  repaint();
}

void TSimpleLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit OnClick(this);
}

void TSimpleLabel::paintEvent(QPaintEvent* event) {
  if (!FEllipsis) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  const QRect area = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
  style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                        foregroundRole());
}

}  // namespace vorn
