#include "render/page_image.h"

#include <cmath>

#include "render/page_painter.h"

namespace vorn::render {

ImageSurface RenderPageImage(const PageContent& page, double dpi) {
  const double scale = dpi / 72;
  ImageSurface surface(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(page.widthPoints * scale)),
      static_cast<int>(std::ceil(page.heightPoints * scale))));
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  PagePainter painter;
  painter.Paint(cr, page);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace vorn::render
