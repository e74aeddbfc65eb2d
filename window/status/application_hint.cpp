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
  if (widget == nullptr) return {};
  if (const QString whole = widget->property(kWholeTextHint).toString(); !whole.isEmpty())
    return whole;
  for (; widget != nullptr; widget = widget->parentWidget())
    if (!widget->statusTip().isEmpty()) return GetLongHint(widget->statusTip());
  return {};
}

// Entering a widget shows its hint; leaving one shows its parent's, which
// is where the pointer went (Qt sends no new Enter to a parent). Leaving a
// window leaves no hint. A widget under the pointer whose text becomes
// shortened, or whole again, changes the hint at once.
bool TApplicationHint::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
    case QEvent::StatusTip:
      return true;
    case QEvent::Enter:
      if (watched->isWidgetType()) PointerOver(static_cast<QWidget*>(watched));
      break;
    case QEvent::Leave:
      if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        PointerOver(widget->isWindow() ? nullptr : widget->parentWidget());
      }
      break;
    case QEvent::DynamicPropertyChange:
      if (watched == FUnderPointer &&
          static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kWholeTextHint)
        SetHint(HintOf(FUnderPointer));
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void TApplicationHint::PointerOver(QWidget* widget) {
  FUnderPointer = widget;
  SetHint(HintOf(widget));
}

void TApplicationHint::SetHint(const QString& hint) {
  if (hint == FHint) return;
  FHint = hint;
  emit OnHint(this);
}

}  // namespace vorn
