// A status label that never asks for more room than its layout gives: it
// would like the width of its whole text (with the room its bevel takes),
// can do with next to none, and shortens a text too long for the width it
// has. While its text is shortened, the whole text is its hint, so that the
// status bar shows it while the pointer rests on the label.
#pragma once

#include <QLabel>

#include "window/status/shortened_text.h"

namespace vorn {

class TShorteningLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TShorteningLabel(QWidget* parent = nullptr);

  // How a text too long for the label is shortened; a text beginning with
  // lead keeps the lead whole.
  void SetEllipsis(TEllipsis mode, const QString& lead = {});
  // The text as the label shows it at its present width.
  QString ShownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // To be called after each change of the text.
  void TextChanged();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QRect TextArea() const;
  // A width for text inside the frame and the bevel's padding.
  int WidthAround(int textWidth) const;
  void UpdateWholeTextHint();

  TEllipsis FEllipsis = TEllipsis::End;
  QString FLead;
};

}  // namespace vorn
