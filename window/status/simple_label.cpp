#include "window/status/simple_label.h"

#include <QLayout>
#include <QMouseEvent>

namespace vorn {

TSimpleLabel::TSimpleLabel(QWidget* parent) : TShorteningLabel(parent) {
  setAutoFillBackground(true);
}

// Laid out and painted at once: while a print run holds the window's thread
// no layout or paint cycle would run.
void TSimpleLabel::SetCaption(const QString& caption) {
  setText(caption);
  TextChanged();
  if (QWidget* row = parentWidget(); row != nullptr && row->layout() != nullptr)
    row->layout()->activate();
  repaint();
}

void TSimpleLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit OnClick(this);
}

}  // namespace vorn
