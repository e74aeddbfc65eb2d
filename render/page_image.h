// One page as a picture, for checks of where things are and for a preview.
#pragma once

#include <cairo.h>

#include <memory>

#include "render/page_content.h"

namespace vorn::render {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using ImageSurface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The page on white paper at dpi pixels per inch, as a cairo image surface
// (CAIRO_FORMAT_RGB24).
ImageSurface RenderPageImage(const PageContent& page, double dpi);

}  // namespace vorn::render
