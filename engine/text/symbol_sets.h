// The printer's symbol sets as Unicode: which character each byte code
// prints in HP's PC-8 and Roman-8 sets, and back.
#pragma once

#include <cstdint>
#include <optional>

namespace vorn {

enum class SymbolSet : std::uint8_t {
  Roman8,  // ESC "(8U", the printer's usual default
  Pc8,     // ESC "(10U", IBM PC code page 437
};

// The character that code prints in the set; 0 where the set has none
// (Roman-8 below 32, 127 to 159 and 255; PC-8 at 0).
char32_t SymbolSetToUnicode(SymbolSet set, unsigned char code);

// The code that prints character c in the set, if the set has it. A
// character at two codes (none in these sets) would give the lower.
std::optional<unsigned char> UnicodeToSymbolSet(SymbolSet set, char32_t c);

}  // namespace vorn
