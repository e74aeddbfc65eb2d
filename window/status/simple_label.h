// A plain status label: opaque, so it paints at once when its caption
// changes (a print run holds the window's thread, and no paint cycle would
// show the text until it ends), shortened with "…" when too long for its
// room, and clickable.
#pragma once

#include "window/status/shortening_label.h"

namespace vorn {

class TSimpleLabel : public TShorteningLabel {
  Q_OBJECT

 public:
  explicit TSimpleLabel(QWidget* parent = nullptr);

  // Sets the text, and lays out and paints the label now.
  void SetCaption(const QString& caption);

 signals:
  void OnClick(QObject* Sender);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vorn
