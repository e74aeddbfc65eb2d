#include "tests/window/support/preview_rig.h"

#include <QTest>
#include <cmath>

#include "window/preview/page_view.h"

namespace vorn::testing {

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

PreviewSettings FormStartSettings() {
  PreviewSettings settings;
  settings.options.Variant = ListingVariant::Window;
  settings.options.PrinterIndex = 0;
  FillLayoutFromTable(true, false, settings.layout);
  settings.paper = *PaperByName("letter");
  return settings;
}

bool WaitUntilDrawn(const PreviewWindow& preview) {
  return QTest::qWaitFor([&] { return preview.Indexed() && preview.PageDrawn(); }, 20000);
}

PagePicture::PagePicture(QImage image, QSizeF pagePoints)
    : image_(std::move(image)), scale_(image_.width() / pagePoints.width()) {}

QRgb PagePicture::At(double x, double y) const {
  return image_.pixel(static_cast<int>(x * scale_), static_cast<int>(y * scale_));
}

bool PagePicture::HasInk(double left, double top, double right, double bottom) const {
  for (int y = static_cast<int>(top * scale_); y <= static_cast<int>(bottom * scale_); ++y)
    for (int x = static_cast<int>(left * scale_); x <= static_cast<int>(right * scale_); ++x)
      // Courier's thin strokes, smoothed at a screen's resolution, come out
      // mid-grey: still far darker than the bars' shading.
      if (qGray(image_.pixel(x, y)) < 160) return true;
  return false;
}

bool PagePicture::IsBar(double x, double y) const {
  const int gray = qGray(At(x, y));
  // 10 % shading prints as light as HP's pattern: 97 % white.
  return gray > 150 && gray < 252;
}

PagePicture PictureOf(const PreviewWindow& preview) {
  return PagePicture(preview.view->Image(), preview.view->PageSize());
}

}  // namespace vorn::testing
