#include "window/status/application_hint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vorn {

QString GetLongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

TApplicationHint::TApplicationHint(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
}

TApplicationHint::~TApplicationHint() { qApp->removeEventFilter(this); }

QString TApplicationHint::HintOf(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (!widget->statusTip().isEmpty()) return GetLongHint(widget->statusTip());
  return {};
}

// Entering a widget shows its hint; leaving one shows its parent's, which
// is where the pointer went (Qt sends no new Enter to a parent). Leaving a
// window leaves no hint.
bool TApplicationHint::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
    case QEvent::StatusTip:
      return true;
    case QEvent::Enter:
      if (watched->isWidgetType()) SetHint(HintOf(static_cast<QWidget*>(watched)));
      break;
    case QEvent::Leave:
      if (watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        SetHint(widget->isWindow() ? QString() : HintOf(widget->parentWidget()));
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void TApplicationHint::SetHint(const QString& hint) {
  if (hint == FHint) return;
  FHint = hint;
  emit OnHint(this);
}

}  // namespace vorn
