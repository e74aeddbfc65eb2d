// The fonts of a listing's PDF: the two faces the renderer draws with, each
// embedded once, cut down to the glyphs the document uses. A page's text
// names glyphs by their index in the face (the subset keeps the indices),
// so a page can be written before the document's last glyph is known; the
// fonts themselves are written at the end.
//
// A page's text shows one byte per character, so that its strings are the
// listing's text where that is ASCII and compress as well: each font of
// the document is one face with up to 256 codes, each code one glyph and
// the character it names (the text layer names each character as the
// symbol set has it, even where a face draws two with one glyph). An
// ASCII character keeps its own code; the others take the codes left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/listing_font.h"
#include "render/page_content.h"

namespace vorn::render {

// A character as a page shows it: a font of the document and the glyph's
// code in that font.
struct PdfGlyph {
  std::uint16_t font = 0;
  std::uint8_t code = 0;
  std::uint8_t face = 0;
};

class PdfFonts {
 public:
  PdfFonts();

  // The font and code that draw character in size, counting them used.
  PdfGlyph Glyph(const FontSize& size, char32_t character);

  // Every font shows its face's space at this code, for the blanks between
  // a line's words.
  static constexpr std::uint8_t kSpaceCode = ' ';
  // A font's name in a page's resources (F0, F1, ...).
  static std::string NameOf(std::uint16_t font) { return "F" + std::to_string(font); }

  // What writing the fonts needs of the document: a new object's number,
  // and the writing of an object whose number was given.
  struct Objects {
    std::function<std::uint32_t()> allocate;
    std::function<void(std::uint32_t number, const std::string& dictionary,
                       const std::string* stream)>
        write;
  };
  // Writes every font used, its streams compressed at level; answers the
  // fonts' resource dictionary ("<</F0 12 0 R ...>>").
  std::string Write(const Objects& objects, int level) const;

 private:
  static constexpr char32_t kUnused = 0xFFFFFFFF;
  static constexpr std::size_t kMostFonts = 0xFFFF;

  struct Font {
    int face = 0;
    std::uint16_t glyphs[256] = {};
    char32_t named[256];  // kUnused: a free code
  };
  PdfGlyph Assign(int face, std::uint16_t glyph, char32_t character);

  const ListingFont& font_;
  std::vector<Font> fonts_;
  // By face and character of the Basic Multilingual Plane: its glyph as
  // assigned, plus one; 0 when not yet.
  std::vector<std::uint32_t> assigned_[ListingFont::kFaces];
};

}  // namespace vorn::render
