// Hints: "short|long" texts kept in the widgets' status tips. The
// application's current hint is the long part of the hint of the widget
// under the mouse pointer, or of its nearest parent that has one, and empty
// where none has one. A widget that shows its text shortened offers the
// whole text instead, while it is shortened. Pop-up tool tips and Qt's own
// status-tip display are switched off: the program shows hints in its
// status bar only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vorn {

// The property in which a widget that shows its text shortened keeps the
// whole text; empty while the text shows whole.
inline constexpr char kWholeTextHint[] = "wholeTextHint";

// The part after the first "|", or the whole hint when it has none.
QString GetLongHint(const QString& hint);

class TApplicationHint : public QObject {
  Q_OBJECT

 public:
  // Follows the pointer over every widget of the application.
  explicit TApplicationHint(QObject* parent = nullptr);
  ~TApplicationHint() override;

  QString Hint() const { return FHint; }
  // The whole text widget shows shortened; otherwise the long part of the
  // hint of widget or its nearest parent with one.
  static QString HintOf(const QWidget* widget);

 signals:
  // The current hint changed.
  void OnHint(QObject* Sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PointerOver(QWidget* widget);
  void SetHint(const QString& hint);

  QString FHint;
  QPointer<QWidget> FUnderPointer;
};

}  // namespace vorn
