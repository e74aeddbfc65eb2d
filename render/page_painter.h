// Draws a laid-out page with cairo: the fills first, then the text, each
// font's characters in one glyph call per face with their exact positions,
// and with the characters they stand for, so that a PDF's text layer
// names every character as the symbol set has it, whatever glyph draws it.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "render/page_content.h"

namespace vorn::render {

class PagePainter {
 public:
  // Draws on cr, whose user space is the paper in points from its top-left
  // corner. The page's background is left as it is.
  void Paint(cairo_t* cr, const PageContent& page);

 private:
  // Kept from page to page.
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string text_;
};

}  // namespace vorn::render
