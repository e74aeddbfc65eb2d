// The monospace font listings are drawn with: DejaVu Sans Mono, loaded from
// the file Debian's fonts-dejavu-core installs, so that every machine draws
// with the same glyphs whatever its font configuration says.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace vorn::render {

class ListingFont {
 public:
  // The process's one copy, loaded on first use; raises an Exception that
  // names the file when it cannot be loaded.
  static const ListingFont& Get();

  cairo_font_face_t* Face() const { return face_; }
  // A glyph's advance as a fraction of the em: the font is scaled so that
  // this matches the column width.
  double AdvancePerEm() const { return advancePerEm_; }
  // The glyph for a character of the Basic Multilingual Plane; 0 (the
  // missing-glyph box) when the font has none.
  std::uint32_t GlyphIndex(char32_t character) const {
    return character < glyphs_.size() ? glyphs_[character] : 0;
  }

  ListingFont(const ListingFont&) = delete;
  ListingFont& operator=(const ListingFont&) = delete;

 private:
  ListingFont();

  cairo_font_face_t* face_ = nullptr;
  double advancePerEm_ = 0;
  std::vector<std::uint16_t> glyphs_;  // by character, read from the font's own map
};

}  // namespace vorn::render
