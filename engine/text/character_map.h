// How each Unicode character prints in a symbol set, found with one lookup:
// the set's code for it, else the code of its closest plain form, else "?",
// and how the code goes to the printer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/symbol_sets.h"

namespace vorn {

// A character's code in the low byte, flags above it. An entry below 256 is
// the common case: a code sent as it is, of a character a mark may join.
using CharacterEntry = std::uint16_t;
inline constexpr CharacterEntry kCodeBits = 0xFF;
// The code goes out as transparent print data: a code below 32 or 127 that
// the set prints as a character, and ESC, SO and SI of the text.
inline constexpr CharacterEntry kTransparent = 1u << 8;
// Neither the set nor a plain form has the character: it prints as "?".
inline constexpr CharacterEntry kUnprintable = 1u << 9;
// A combining mark: it joins the character before it, or is dropped.
inline constexpr CharacterEntry kCombiningMark = 1u << 10;
// A control character, which the line structure or the printer acts on; a
// mark after it has no character to join.
inline constexpr CharacterEntry kNoBase = 1u << 11;

class CharacterMap {
 public:
  // The map of set, built on first use.
  static const CharacterMap& Of(SymbolSet set);

  CharacterEntry Entry(char32_t c) const {
    if (c <= 0xFFFF) [[likely]]
      return pages_[pageOf_[c >> 8]].entries[c & 0xFF];
    return SupplementaryEntry(c);
  }

 private:
  explicit CharacterMap(SymbolSet set);

  // The entries of 256 characters that share all but the last 8 bits.
  struct Page {
    CharacterEntry entries[256];
  };

  CharacterEntry Reduce(SymbolSet set, char32_t c) const;
  void Set(char32_t c, CharacterEntry entry);
  static CharacterEntry SupplementaryEntry(char32_t c);

  // Page 0 stands for every page without a printable character: all "?".
  std::vector<Page> pages_;
  std::uint16_t pageOf_[256] = {};
};

// The character that c followed by the combining mark composes to, as
// Unicode's canonical composition (NFC) composes a pair.
std::optional<char32_t> ComposeCanonical(char32_t c, char32_t mark);

}  // namespace vorn
