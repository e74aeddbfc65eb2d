// The page on screen: a sheet of paper in a scrolling area, at a zoom that
// fits the page, fits its width, or is a scale of its real size (1 is
// 100 %: an inch of paper is an inch of the screen, as the screen's logical
// resolution says). Ctrl and the mouse wheel zoom in and out.
//
// The view shows the image it was given last, stretched to the sheet until
// an image drawn for the new zoom comes, and a blank sheet before any.
#pragma once

#include <QImage>
#include <QScrollArea>
#include <QSizeF>

namespace vorn {

class PageCanvas;

class PageView : public QScrollArea {
  Q_OBJECT

 public:
  enum class Zoom { kFitPage, kFitWidth, kScale };

  explicit PageView(QWidget* parent = nullptr);

  // The sheet's size in points.
  void SetPageSize(QSizeF points);
  QSizeF PageSize() const { return FPagePoints; }
  void SetImage(QImage image);
  void ClearImage();
  const QImage& Image() const;

  void SetZoom(Zoom zoom, double scale = 1);
  Zoom ZoomMode() const { return FZoom; }
  // The scale in effect, after fitting.
  double Scale() const { return FScale; }
  // Image pixels per inch that show the page sharp at this scale, held so
  // that a page image stays within a bound of memory.
  double ImageDpi() const;

  static constexpr double kMinimumScale = 0.25;
  static constexpr double kMaximumScale = 4;

 signals:
  // The scale in effect changed: the page wants an image for it.
  void ScaleChanged();
  // The wheel turned on past the page's end (+1) or its top (-1).
  void WheelBeyondPage(int direction);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Relayout();
  double ScreenPixelsPerPoint() const;

  PageCanvas* FCanvas;
  QSizeF FPagePoints{612, 792};
  Zoom FZoom = Zoom::kFitPage;
  double FChosenScale = 1;  // kScale's
  double FScale = 1;        // in effect
};

}  // namespace vorn
