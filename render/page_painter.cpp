#include "render/page_painter.h"

#include "render/listing_font.h"

namespace vorn::render {

void PagePainter::Paint(cairo_t* cr, const PageContent& page) {
  // Fills of one grey as one path: a page's bars are one fill.
  for (std::size_t i = 0; i < page.fills.size(); ++i) {
    const double gray = page.fills[i].gray;
    bool drawnBefore = false;
    for (std::size_t j = 0; j < i && !drawnBefore; ++j) drawnBefore = page.fills[j].gray == gray;
    if (drawnBefore) continue;
    for (std::size_t j = i; j < page.fills.size(); ++j)
      if (page.fills[j].gray == gray)
        cairo_rectangle(cr, page.fills[j].x, page.fills[j].y, page.fills[j].width,
                        page.fills[j].height);
    cairo_set_source_rgb(cr, gray, gray, gray);
    cairo_fill(cr);
  }
  if (page.characters.empty()) return;
  const ListingFont& font = ListingFont::Get();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, font.Face());
  for (std::uint32_t f = 0; f < page.fonts.size(); ++f) {
    glyphs_.clear();
    for (const TextRun& run : page.runs) {
      if (run.font != f) continue;
      for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
        const PlacedCharacter& c = page.characters[i];
        glyphs_.push_back({font.GlyphIndex(c.character), c.x, run.baseline});
      }
    }
    if (glyphs_.empty()) continue;
    // Scaled across so that a glyph advances by exactly one column, and up
    // to the font's height.
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, page.fonts[f].advance / font.AdvancePerEm(),
                            page.fonts[f].height);
    cairo_set_font_matrix(cr, &matrix);
    cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
  }
}

}  // namespace vorn::render
