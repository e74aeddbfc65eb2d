#include "render/listing_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <string>

#include "engine/base/vorn_error.h"

namespace vorn::render {
namespace {

constexpr int kCourier = 0, kLinePrinter = 1;
constexpr const char* kFontFiles[ListingFont::kFaces] = {
    "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};
constexpr std::size_t kPlaneSize = 0x10000;

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

FT_Library Library() {
  // Lives as long as the process, as the faces do.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) RaiseException("Cannot start FreeType");
    return made;
  }();
  return library;
}

}  // namespace

const ListingFont& ListingFont::Get() {
  // Lives as long as the process: cairo may hold the faces in its caches
  // until exit.
  static const ListingFont* const font = new ListingFont();
  return *font;
}

ListingFont::ListingFont() {
  for (int face = 0; face < kFaces; ++face) faces_[face] = Load(kFontFiles[face]);
}

ListingFont::LoadedFace ListingFont::Load(const char* file) {
  LoadedFace loaded;
  loaded.glyphs.assign(kPlaneSize, 0);
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), file, 0, &face) != 0)
    RaiseException(std::string("Cannot load the listing font ") + file);
  FT_UInt index = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0;
       c = FT_Get_Next_Char(face, c, &index))
    if (c < kPlaneSize) loaded.glyphs[c] = static_cast<std::uint16_t>(index);
  // The one character of the symbol sets neither font has, Roman-8's grave
  // accent (U+02CB), is drawn with the font's grave accent of ASCII; the
  // text layer still names it.
  if (loaded.glyphs[U'\u02CB'] == 0) loaded.glyphs[U'\u02CB'] = loaded.glyphs['`'];
  if (face->units_per_EM == 0 || FT_Load_Glyph(face, loaded.glyphs['0'], FT_LOAD_NO_SCALE) != 0)
    RaiseException(std::string("Cannot read the listing font ") + file);
  loaded.advancePerEm = static_cast<double>(face->glyph->advance.x) / face->units_per_EM;
  if (FT_Load_Glyph(face, loaded.glyphs['H'], FT_LOAD_NO_SCALE) != 0)
    RaiseException(std::string("Cannot read the listing font ") + file);
  loaded.capHeightPerEm = static_cast<double>(face->glyph->metrics.height) / face->units_per_EM;
  Metrics& metrics = loaded.metrics;
  const double perMille = 1000.0 / face->units_per_EM;
  metrics.file = file;
  if (const char* name = FT_Get_Postscript_Name(face); name != nullptr)
    metrics.postScriptName = name;
  metrics.trueType = (face->face_flags & FT_FACE_FLAG_SFNT) != 0 &&
                     std::string(FT_Get_Font_Format(face)) == "TrueType";
  metrics.advance = loaded.advancePerEm * 1000;
  metrics.ascent = face->ascender * perMille;
  metrics.descent = face->descender * perMille;
  metrics.capHeight = loaded.capHeightPerEm * 1000;
  metrics.box[0] = face->bbox.xMin * perMille;
  metrics.box[1] = face->bbox.yMin * perMille;
  metrics.box[2] = face->bbox.xMax * perMille;
  metrics.box[3] = face->bbox.yMax * perMille;
  metrics.glyphCount = static_cast<std::uint32_t>(face->num_glyphs);
  loaded.face = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The FreeType face goes with cairo's.
  if (cairo_font_face_set_user_data(loaded.face, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
    RaiseException("Cannot set up the listing font");
  return loaded;
}

ListingFont::Glyph ListingFont::Find(const FontSize& size, char32_t character) const {
  const int own = size.linePrinter ? kLinePrinter : kCourier;
  if (character >= kPlaneSize) return {own, 0};
  if (const std::uint32_t glyph = faces_[own].glyphs[character]; glyph != 0) return {own, glyph};
  const int other = kFaces - 1 - own;
  if (const std::uint32_t glyph = faces_[other].glyphs[character]; glyph != 0)
    return {other, glyph};
  return {own, 0};
}

ListingFont::Scale ListingFont::ScaleOf(int face, const FontSize& size) const {
  const int own = size.linePrinter ? kLinePrinter : kCourier;
  const double height =
      face == own ? size.height
                  : size.height * faces_[own].capHeightPerEm / faces_[face].capHeightPerEm;
  return {size.advance / faces_[face].advancePerEm, height};
}

cairo_matrix_t ListingFont::Matrix(int face, const FontSize& size) const {
  const Scale scale = ScaleOf(face, size);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, scale.across, scale.up);
  return matrix;
}

}  // namespace vorn::render
