#include "window/status/shortening_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include "window/status/application_hint.h"

namespace vorn {
namespace {

// Room between a bevel and the text inside it.
constexpr int kBevelPadding = 2;

}  // namespace

TShorteningLabel::TShorteningLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

void TShorteningLabel::SetEllipsis(TEllipsis mode, const QString& lead) {
  FEllipsis = mode;
  FLead = lead;
  TextChanged();
}

QString TShorteningLabel::ShownText() const {
  return ShortenedText(fontMetrics(), text(), TextArea().width(), FEllipsis, FLead);
}

QSize TShorteningLabel::sizeHint() const {
  return {WidthAround(TextWidth(fontMetrics(), text())), QLabel::sizeHint().height()};
}

// Room for "…"; the layout decides the rest.
QSize TShorteningLabel::minimumSizeHint() const {
  return {WidthAround(TextWidth(fontMetrics(), QStringLiteral("\u2026"))),
          QLabel::minimumSizeHint().height()};
}

void TShorteningLabel::TextChanged() {
  updateGeometry();
  UpdateWholeTextHint();
  update();
}

// Inside a bevel the text keeps off its edges.
QRect TShorteningLabel::TextArea() const {
  const int padding = frameWidth() > 0 ? kBevelPadding : 0;
  return contentsRect().adjusted(padding, 0, -padding, 0);
}

int TShorteningLabel::WidthAround(int textWidth) const {
  return textWidth + width() - TextArea().width();
}

void TShorteningLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, TextArea(), static_cast<int>(alignment()) | kLabelTextFlags,
                        palette(), isEnabled(), ShownText(), foregroundRole());
}

void TShorteningLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  UpdateWholeTextHint();
}

void TShorteningLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) TextChanged();
}

// Empty while the text shows whole.
void TShorteningLabel::UpdateWholeTextHint() {
  setProperty(kWholeTextHint, ShownText() == text() ? QString() : text());
}

}  // namespace vorn
