#include "render/page_painter.h"

#include "render/listing_font.h"

namespace vorn::render {
namespace {

// Appends a character of the Basic Multilingual Plane in UTF-8; answers
// the count of bytes.
int AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

}  // namespace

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
  for (std::uint32_t f = 0; f < page.fonts.size(); ++f)
    for (int face = 0; face < ListingFont::kFaces; ++face) {
      glyphs_.clear();
      clusters_.clear();
      text_.clear();
      for (const TextRun& run : page.runs) {
        if (run.font != f) continue;
        for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
          const PlacedCharacter& c = page.characters[i];
          const ListingFont::Glyph glyph = font.Find(page.fonts[f], c.character);
          if (glyph.face != face) continue;
          glyphs_.push_back({glyph.index, c.x, run.baseline});
          clusters_.push_back({AppendUtf8(text_, c.character), 1});
        }
      }
      if (glyphs_.empty()) continue;
      cairo_set_font_face(cr, font.Face(face));
      const cairo_matrix_t matrix = font.Matrix(face, page.fonts[f]);
      cairo_set_font_matrix(cr, &matrix);
      cairo_show_text_glyphs(cr, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                             static_cast<int>(glyphs_.size()), clusters_.data(),
                             static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
    }
}

}  // namespace vorn::render
