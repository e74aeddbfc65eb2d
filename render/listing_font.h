// The typefaces listings are drawn with, loaded from the files Debian's
// packages install, so that every machine draws with the same glyphs
// whatever its font configuration says:
// - Courier, a PCL printer's default, as Nimbus Mono PS (fonts-urw-base35):
//   URW's Courier, with Courier's metrics, cap height and stroke weight,
//   and a glyph for every character of Roman-8 and PC-8, box drawing
//   included;
// - the Line Printer typeface as DejaVu Sans Mono (fonts-dejavu-core): no
//   free font has that design, and a sans-serif monospace is nearest to it.
// Each face stands in for the other where it lacks a glyph.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/page_content.h"

namespace vorn::render {

class ListingFont {
 public:
  // The process's one copy, loaded on first use; raises an Exception that
  // names the file when one cannot be loaded.
  static const ListingFont& Get();

  struct Glyph {
    int face = 0;
    std::uint32_t index = 0;  // 0: the missing-glyph box
  };
  static constexpr int kFaces = 2;

  // The glyph a character of the Basic Multilingual Plane is drawn with in
  // a font: from the font's own face where it has one, else the other's.
  Glyph Find(const FontSize& size, char32_t character) const;
  cairo_font_face_t* Face(int face) const { return faces_[face].face; }
  // How a face's em square is scaled in a font: across so that a glyph
  // advances by exactly one column; up so that the font's own face is as
  // tall as the font's height, and the other face's capitals as tall as
  // the font's own.
  struct Scale {
    double across = 0, up = 0;
  };
  Scale ScaleOf(int face, const FontSize& size) const;
  // That scale as cairo's font matrix.
  cairo_matrix_t Matrix(int face, const FontSize& size) const;

  // What a PDF that embeds a face says of it, in 1/1000 of its em.
  struct Metrics {
    const char* file = nullptr;
    std::string postScriptName;
    bool trueType = false;  // else CFF outlines in OpenType
    double advance = 0;     // of every glyph: the faces are monospaced
    double ascent = 0, descent = 0, capHeight = 0;
    double box[4] = {};  // left, bottom, right, top
    std::uint32_t glyphCount = 0;
  };
  const Metrics& MetricsOf(int face) const { return faces_[face].metrics; }

  ListingFont(const ListingFont&) = delete;
  ListingFont& operator=(const ListingFont&) = delete;

 private:
  ListingFont();

  struct LoadedFace {
    cairo_font_face_t* face = nullptr;
    double advancePerEm = 0;
    double capHeightPerEm = 0;
    std::vector<std::uint16_t> glyphs;  // by character, read from the font's own map
    Metrics metrics;
  };
  static LoadedFace Load(const char* file);

  std::array<LoadedFace, kFaces> faces_;
};

}  // namespace vorn::render
