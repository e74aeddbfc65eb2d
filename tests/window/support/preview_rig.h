// Helpers for tests of the preview window: listings of numbered lines, the
// form's settings as a preview gets them, waiting for the window's threads,
// and reading a page image in points.
#pragma once

#include <QImage>
#include <QSizeF>
#include <string>

#include "window/preview/preview_settings.h"
#include "window/preview/preview_window.h"

namespace vorn::testing {

// "line 1" to "line count", CR LF after each.
std::string NumberedLines(int count);

// The form's settings as it starts (compressed Courier, 8 lpi, IBM, bars two
// lines high, portrait) on Letter, with changes applied by the caller.
PreviewSettings FormStartSettings();

// Spins the event loop until the listing is indexed and the page shown is
// drawn for the zoom in effect; false after 20 s.
bool WaitUntilDrawn(const PreviewWindow& preview);

// The page image shown, read at points from the paper's top-left corner.
class PagePicture {
 public:
  PagePicture(QImage image, QSizeF pagePoints);

  QRgb At(double x, double y) const;
  // A pixel of the box as dark as text (grey below 100).
  bool HasInk(double left, double top, double right, double bottom) const;
  bool IsWhite(double x, double y) const { return qGray(At(x, y)) > 245; }
  // The light grey of a bar.
  bool IsBar(double x, double y) const;

  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  double scale_;  // pixels per point
};

PagePicture PictureOf(const PreviewWindow& preview);

}  // namespace vorn::testing
