#include "window/preview/page_view.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr int kMargin = 12;          // around the sheet, in screen pixels
constexpr double kWheelStep = 1.25;  // scale factor per notch of the wheel
// A page image of at most this many pixels (32 MB); beyond, it is stretched.
constexpr double kMaximumImagePixels = 8e6;

}  // namespace

// The sheet: white paper with a dark edge and a shadow, and the page image
// stretched over it.
class PageCanvas : public QWidget {
 public:
  explicit PageCanvas(QWidget* parent) : QWidget(parent) {}

  QImage image;
  QSize sheet;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect paper((width() - sheet.width()) / 2, (height() - sheet.height()) / 2, sheet.width(),
                      sheet.height());
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    if (image.isNull()) {
      painter.fillRect(paper, Qt::white);
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(paper, image);
    }
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
  }
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), FCanvas(new PageCanvas(this)) {
  setObjectName("PageView");
  setBackgroundRole(QPalette::Dark);
  setAlignment(Qt::AlignCenter);
  setWidget(FCanvas);
  setWidgetResizable(false);
  Relayout();
}

void PageView::SetPageSize(QSizeF points) {
  if (points == FPagePoints || points.isEmpty()) return;
  FPagePoints = points;
  Relayout();
}

void PageView::SetImage(QImage image) {
  FCanvas->image = std::move(image);
  FCanvas->update();
}

void PageView::ClearImage() { SetImage(QImage()); }

const QImage& PageView::Image() const { return FCanvas->image; }

void PageView::SetZoom(Zoom zoom, double scale) {
  FZoom = zoom;
  if (zoom == Zoom::kScale) FChosenScale = std::clamp(scale, kMinimumScale, kMaximumScale);
  Relayout();
}

double PageView::ScreenPixelsPerPoint() const { return logicalDpiX() / 72.0; }

double PageView::ImageDpi() const {
  const double dpi = FScale * logicalDpiX() * devicePixelRatioF();
  const double pixels = FPagePoints.width() * FPagePoints.height() * (dpi / 72) * (dpi / 72);
  if (pixels <= kMaximumImagePixels) return dpi;
  return dpi * std::sqrt(kMaximumImagePixels / pixels);
}

// Fitting looks at the room the viewport has with no scroll bar, less the
// margins; the width it fits leaves room for the vertical bar it brings.
void PageView::Relayout() {
  const double oldScale = FScale;
  const QSizeF unit = FPagePoints * ScreenPixelsPerPoint();
  const QSize room = size() - QSize(2 * frameWidth() + 2 * kMargin, 2 * frameWidth() + 2 * kMargin);
  if (FZoom == Zoom::kFitPage)
    FScale = std::min(room.width() / unit.width(), room.height() / unit.height());
  else if (FZoom == Zoom::kFitWidth)
    FScale = (room.width() - verticalScrollBar()->sizeHint().width()) / unit.width();
  else
    FScale = FChosenScale;
  FScale = std::clamp(FScale, kMinimumScale, kMaximumScale);
  FCanvas->sheet = QSize(static_cast<int>(std::lround(unit.width() * FScale)),
                         static_cast<int>(std::lround(unit.height() * FScale)));
  FCanvas->resize(FCanvas->sheet + QSize(2 * kMargin, 2 * kMargin));
  FCanvas->update();
  if (FScale != oldScale) emit ScaleChanged();
}

void PageView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (FZoom != Zoom::kScale) Relayout();
}

void PageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    // At the page's end the wheel goes on to the next page, as a reader
    // scrolls through a document.
    const QScrollBar* bar = verticalScrollBar();
    const int dy = event->angleDelta().y();
    const bool atEnd = dy < 0 && bar->value() == bar->maximum();
    const bool atTop = dy > 0 && bar->value() == bar->minimum();
    if (atEnd || atTop) {
      emit WheelBeyondPage(atEnd ? 1 : -1);
      event->accept();
      return;
    }
    QScrollArea::wheelEvent(event);
    return;
  }
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) SetZoom(Zoom::kScale, FScale * std::pow(kWheelStep, notches));
  event->accept();
}

}  // namespace vorn
