// The symbol sets' characters, both ways, and the glyphs of both listing
// typefaces for every one of them.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/text/symbol_sets.h"
#include "render/listing_font.h"

namespace vorn::render {
namespace {

struct SetCase {
  SymbolSet set;
  const char* name;
  bool (*hasCharacter)(int code);
};

const SetCase kSets[] = {
    {SymbolSet::Pc8, "PC-8", [](int code) { return code >= 1; }},
    {SymbolSet::Roman8, "Roman-8",
     [](int code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 254); }},
};

TEST(SymbolSets, EveryCodeOfBothSetsHasItsCharacterAndTheFontAGlyphForIt) {
  const ListingFont& font = ListingFont::Get();
  for (const SetCase& s : kSets)
    for (int code = 0; code < 256; ++code) {
      const char32_t c = SymbolSetToUnicode(s.set, static_cast<unsigned char>(code));
      if (!s.hasCharacter(code)) {
        EXPECT_EQ(c, 0u) << s.name << " code " << code;
        continue;
      }
      ASSERT_NE(c, 0u) << s.name << " code " << code;
      for (bool linePrinter : {false, true})
        EXPECT_NE(font.Find({7.2, 12, linePrinter}, c).index, 0u)
            << s.name << " code " << code << " U+" << std::hex << static_cast<std::uint32_t>(c)
            << (linePrinter ? " Line Printer" : " Courier");
      EXPECT_EQ(UnicodeToSymbolSet(s.set, c), static_cast<unsigned char>(code))
          << s.name << " code " << code;
    }
}

TEST(SymbolSets, KnownCharacters) {
  struct Case {
    SymbolSet set;
    unsigned char code;
    char32_t character;
  };
  const Case cases[] = {
      {SymbolSet::Pc8, 0x01, U'\u263A'},    {SymbolSet::Pc8, 0x1B, U'\u2190'},
      {SymbolSet::Pc8, 0x7F, U'\u2302'},    {SymbolSet::Pc8, 0x81, U'\u00FC'},
      {SymbolSet::Pc8, 0xB0, U'\u2591'},    {SymbolSet::Pc8, 0xE1, U'\u00DF'},
      {SymbolSet::Pc8, 0xFF, U'\u00A0'},    {SymbolSet::Pc8, 'A', U'A'},
      {SymbolSet::Roman8, 0xA1, U'\u00C0'}, {SymbolSet::Roman8, 0xAF, U'\u20A4'},
      {SymbolSet::Roman8, 0xC0, U'\u00E2'}, {SymbolSet::Roman8, 0xDE, U'\u00DF'},
      {SymbolSet::Roman8, 0xFC, U'\u25A0'}, {SymbolSet::Roman8, '~', U'~'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SymbolSetToUnicode(c.set, c.code), c.character) << int(c.code);
  EXPECT_EQ(UnicodeToSymbolSet(SymbolSet::Roman8, U'\u263A'), std::nullopt);
  EXPECT_EQ(UnicodeToSymbolSet(SymbolSet::Pc8, U'\u20AC'), std::nullopt);
  EXPECT_EQ(UnicodeToSymbolSet(SymbolSet::Pc8, 0), std::nullopt);
}

}  // namespace
}  // namespace vorn::render
