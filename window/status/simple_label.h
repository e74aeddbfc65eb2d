// A plain status label: opaque, so it paints at once when its caption
// changes (a print run holds the window's thread, and no paint cycle would
// show the text until it ends), optionally shortened with an ellipsis, and
// clickable.
#pragma once

#include <QLabel>

namespace vorn {

class TSimpleLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TSimpleLabel(QWidget* parent = nullptr);

  // Sets the text and paints it now.
  void SetCaption(const QString& caption);
  // A text too long for the label ends in "..." instead of being cut.
  void SetEllipsis(bool on) { FEllipsis = on; }

 signals:
  void OnClick(QObject* Sender);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FEllipsis = false;
};

}  // namespace vorn
