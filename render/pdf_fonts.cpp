#include "render/pdf_fonts.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/base/vorn_error.h"
#include "render/pdf_deflate.h"
#include "render/pdf_number.h"

namespace vorn::render {
namespace {

constexpr char32_t kPlaneSize = 0x10000;
constexpr int kLinePrinterFace = 1;

struct BlobDeleter {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputDeleter {
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;

// The face's file with only the glyphs used, each at its own index: the
// pages' codes were written before the set was known.
std::string Subset(const char* file, const std::vector<bool>& used) {
  const Blob blob(hb_blob_create_from_file_or_fail(file));
  if (!blob) RaiseException(std::string("Cannot load the listing font ") + file);
  const Face face(hb_face_create(blob.get(), 0));
  const std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
  if (!input) throw std::bad_alloc();
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  for (std::size_t glyph = 0; glyph < used.size(); ++glyph)
    if (used[glyph]) hb_set_add(glyphs, static_cast<hb_codepoint_t>(glyph));
  // The hints stay: rasterisers use them, and the glyphs look as before.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  const Face subset(hb_subset_or_fail(face.get(), input.get()));
  if (!subset) RaiseException(std::string("Cannot subset the listing font ") + file);
  const Blob data(hb_face_reference_blob(subset.get()));
  unsigned int length = 0;
  const char* bytes = hb_blob_get_data(data.get(), &length);
  return std::string(bytes, length);
}

// Six capitals that tell this subset from others of the same face, made
// from the glyphs it holds, so the same glyphs give the same name.
std::string SubsetTag(const std::vector<bool>& used) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t glyph = 0; glyph < used.size(); ++glyph)
    if (used[glyph]) hash = (hash ^ glyph) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  return tag + "+";
}

void AppendHex4(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

void AppendHex2(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

constexpr const char* kIdentitySystem =
    "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>";

// The CMap's lines of the codes used, in blocks of at most 100.
std::string CodeLines(const char* kind, const char32_t* named, char32_t unused,
                      const std::function<void(std::string&, int)>& entry) {
  std::string lines, block;
  int count = 0;
  const auto flush = [&] {
    if (count == 0) return;
    lines += std::to_string(count) + " begin" + kind + "\n" + block + "end" + kind + "\n";
    block.clear();
    count = 0;
  };
  for (int code = 0; code < 256; ++code) {
    if (named[code] == unused) continue;
    block += '<';
    AppendHex2(block, static_cast<unsigned>(code));
    block += "> ";
    entry(block, code);
    block += '\n';
    if (++count == 100) flush();
  }
  flush();
  return lines;
}

std::string CMap(const std::string& head, const std::string& lines) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" + head +
         "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" + lines +
         "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Which glyph each code shows.
std::string Encoding(const std::string& name, const std::uint16_t* glyphs, const char32_t* named,
                     char32_t unused) {
  return CMap(
      "/CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> def\n"
      "/CMapName /" +
          name + " def\n/CMapType 1 def\n",
      CodeLines("cidchar", named, unused,
                [&](std::string& out, int code) { out += std::to_string(glyphs[code]); }));
}

// The text layer: the character each code names.
std::string ToUnicode(const char32_t* named, char32_t unused) {
  return CMap(
      "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n",
      CodeLines("bfchar", named, unused, [&](std::string& out, int code) {
        const char32_t c = named[code];
        out += '<';
        if (c >= 0x10000) {
          AppendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
          AppendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
          AppendHex4(out, static_cast<unsigned>(c));
        }
        out += '>';
      }));
}

std::string StreamDictionary(const std::string& entries, std::size_t length) {
  return "<<" + entries + "/Length " + std::to_string(length) + "/Filter/FlateDecode>>";
}

}  // namespace

PdfFonts::PdfFonts() : font_(ListingFont::Get()) {
  for (auto& assigned : assigned_) assigned.assign(kPlaneSize, 0);
}

PdfGlyph PdfFonts::Glyph(const FontSize& size, char32_t character) {
  const ListingFont::Glyph glyph = font_.Find(size, character);
  if (character < kPlaneSize) {
    std::uint32_t& assigned = assigned_[glyph.face][character];
    if (assigned == 0) {
      const PdfGlyph made = Assign(glyph.face, static_cast<std::uint16_t>(glyph.index), character);
      assigned = ((static_cast<std::uint32_t>(made.font) << 8) | made.code) + 1;
    }
    return {static_cast<std::uint16_t>((assigned - 1) >> 8),
            static_cast<std::uint8_t>((assigned - 1) & 0xFF),
            static_cast<std::uint8_t>(glyph.face)};
  }
  for (std::size_t f = 0; f < fonts_.size(); ++f) {
    if (fonts_[f].face != glyph.face) continue;
    for (int code = 0; code < 256; ++code)
      if (fonts_[f].named[code] == character)
        return {static_cast<std::uint16_t>(f), static_cast<std::uint8_t>(code),
                static_cast<std::uint8_t>(glyph.face)};
  }
  return Assign(glyph.face, static_cast<std::uint16_t>(glyph.index), character);
}

PdfGlyph PdfFonts::Assign(int face, std::uint16_t glyph, char32_t character) {
  // ASCII keeps its code; the rest take the codes above ASCII first, then
  // the control codes', then any.
  const auto free = [&](const Font& font) -> int {
    if (character < 0x80 && font.named[character] == kUnused) return static_cast<int>(character);
    if (character < 0x80) return -1;
    for (const auto& [first, last] : {std::pair{0x80, 0xFF}, {0x00, 0x1F}, {0x20, 0x7F}})
      for (int code = first; code <= last; ++code)
        if (font.named[code] == kUnused) return code;
    return -1;
  };
  for (std::size_t f = 0;; ++f) {
    if (f == fonts_.size()) {
      // Past the last font there can be, the last one draws the glyph.
      if (f == kMostFonts)
        return {static_cast<std::uint16_t>(f - 1), 0, static_cast<std::uint8_t>(face)};
      Font& made = fonts_.emplace_back();
      made.face = face;
      std::fill(std::begin(made.named), std::end(made.named), kUnused);
      FontSize own;
      own.linePrinter = face == kLinePrinterFace;
      made.glyphs[kSpaceCode] = static_cast<std::uint16_t>(font_.Find(own, U' ').index);
      made.named[kSpaceCode] = U' ';
    }
    Font& font = fonts_[f];
    if (font.face != face) continue;
    const int code = free(font);
    if (code < 0) continue;
    font.glyphs[code] = glyph;
    font.named[code] = character;
    return {static_cast<std::uint16_t>(f), static_cast<std::uint8_t>(code),
            static_cast<std::uint8_t>(face)};
  }
}

std::string PdfFonts::Write(const Objects& objects, int level) const {
  Deflater deflater(level);
  std::string resources = "<<", compressed;
  struct Embedded {
    std::string name;
    std::uint32_t descriptor = 0;
  };
  Embedded embedded[ListingFont::kFaces];
  for (int face = 0; face < ListingFont::kFaces; ++face) {
    const ListingFont::Metrics& metrics = font_.MetricsOf(face);
    std::vector<bool> used(metrics.glyphCount, false);
    bool any = false;
    for (const Font& font : fonts_) {
      if (font.face != face) continue;
      any = true;
      for (int code = 0; code < 256; ++code)
        if (font.named[code] != kUnused) used[font.glyphs[code]] = true;
    }
    if (!any) continue;
    used[0] = true;
    embedded[face].name = SubsetTag(used) + metrics.postScriptName;

    const std::string program = Subset(metrics.file, used);
    deflater.Compress(program, compressed);
    const std::uint32_t file = objects.allocate();
    objects.write(file,
                  StreamDictionary(metrics.trueType ? "/Length1 " + std::to_string(program.size())
                                                    : std::string("/Subtype/OpenType"),
                                   compressed.size()),
                  &compressed);

    std::string descriptor =
        "<</Type/FontDescriptor/FontName/" + embedded[face].name + "/Flags 5/FontBBox[";
    for (int i = 0; i < 4; ++i) {
      if (i > 0) descriptor += ' ';
      AppendPdfNumber(descriptor, metrics.box[i]);
    }
    descriptor += "]/ItalicAngle 0/Ascent ";
    AppendPdfNumber(descriptor, metrics.ascent);
    descriptor += "/Descent ";
    AppendPdfNumber(descriptor, metrics.descent);
    descriptor += "/CapHeight ";
    AppendPdfNumber(descriptor, metrics.capHeight);
    descriptor += "/StemV 80";
    descriptor += metrics.trueType ? "/FontFile2 " : "/FontFile3 ";
    descriptor += std::to_string(file) + " 0 R>>";
    embedded[face].descriptor = objects.allocate();
    objects.write(embedded[face].descriptor, descriptor, nullptr);
  }

  for (std::size_t f = 0; f < fonts_.size(); ++f) {
    const Font& font = fonts_[f];
    const ListingFont::Metrics& metrics = font_.MetricsOf(font.face);
    const std::string& name = embedded[font.face].name;
    const std::string cmapName = "VornPrint-" + NameOf(static_cast<std::uint16_t>(f));
    deflater.Compress(Encoding(cmapName, font.glyphs, font.named, kUnused), compressed);
    const std::uint32_t encoding = objects.allocate();
    objects.write(
        encoding,
        StreamDictionary("/Type/CMap/CMapName/" + cmapName + kIdentitySystem, compressed.size()),
        &compressed);
    deflater.Compress(ToUnicode(font.named, kUnused), compressed);
    const std::uint32_t toUnicode = objects.allocate();
    objects.write(toUnicode, StreamDictionary("", compressed.size()), &compressed);

    std::string cidFont = "<</Type/Font/Subtype/";
    cidFont += metrics.trueType ? "CIDFontType2" : "CIDFontType0";
    cidFont += "/BaseFont/" + name + kIdentitySystem + "/FontDescriptor " +
               std::to_string(embedded[font.face].descriptor) + " 0 R/DW ";
    // Every glyph advances by one column, whatever its own width. Some
    // readers take the default width as a whole number only, so the exact
    // width is given again for every glyph.
    AppendPdfInteger(cidFont, std::llround(metrics.advance));
    cidFont += "/W[0 " + std::to_string(metrics.glyphCount - 1) + ' ';
    AppendPdfNumber(cidFont, metrics.advance, 5);
    cidFont += ']';
    if (metrics.trueType) cidFont += "/CIDToGIDMap/Identity";
    cidFont += ">>";
    const std::uint32_t cidFontObject = objects.allocate();
    objects.write(cidFontObject, cidFont, nullptr);

    const std::uint32_t type0 = objects.allocate();
    objects.write(type0,
                  "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding " +
                      std::to_string(encoding) + " 0 R/DescendantFonts[" +
                      std::to_string(cidFontObject) + " 0 R]/ToUnicode " +
                      std::to_string(toUnicode) + " 0 R>>",
                  nullptr);
    resources += "/" + NameOf(static_cast<std::uint16_t>(f)) + " " + std::to_string(type0) + " 0 R";
  }
  return resources + ">>";
}

}  // namespace vorn::render
