// Draws a laid-out page with cairo: the fills first, then the text, each
// font's characters in one glyph call with their exact positions.
#pragma once

#include <cairo.h>

#include <vector>

#include "render/page_content.h"

namespace vorn::render {

class PagePainter {
 public:
  // Draws on cr, whose user space is the paper in points from its top-left
  // corner. The page's background is left as it is.
  void Paint(cairo_t* cr, const PageContent& page);

 private:
  std::vector<cairo_glyph_t> glyphs_;  // kept from page to page
};

}  // namespace vorn::render
