#include "render/listing_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/vorn_error.h"

namespace vorn::render {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr std::size_t kPlaneSize = 0x10000;

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

const ListingFont& ListingFont::Get() {
  // Lives as long as the process: cairo may hold the face in its caches
  // until exit.
  static const ListingFont* const font = new ListingFont();
  return *font;
}

ListingFont::ListingFont() : glyphs_(kPlaneSize, 0) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontFile, 0, &face) != 0)
    RaiseException(std::string("Cannot load the listing font ") + kFontFile);
  FT_UInt index = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0;
       c = FT_Get_Next_Char(face, c, &index))
    if (c < kPlaneSize) glyphs_[c] = static_cast<std::uint16_t>(index);
  // The one character of the symbol sets the font lacks, Roman-8's grave
  // accent (U+02CB), is drawn with the font's grave accent of ASCII.
  if (glyphs_[U'\u02CB'] == 0) glyphs_[U'\u02CB'] = glyphs_['`'];
  if (FT_Load_Glyph(face, glyphs_['0'], FT_LOAD_NO_SCALE) != 0 || face->units_per_EM == 0)
    RaiseException(std::string("Cannot read the listing font ") + kFontFile);
  advancePerEm_ = static_cast<double>(face->glyph->advance.x) / face->units_per_EM;
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The FreeType face goes with cairo's; the library stays for the process.
  if (cairo_font_face_set_user_data(face_, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
    RaiseException("Cannot set up the listing font");
}

}  // namespace vorn::render
