// Reading a printer number the way the original Pascal runtime reads a
// 32-bit integer, so that "/p:" accepts the same spellings.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::console {

// The whole text as a 32-bit integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x" (up to eight
// of them: $FFFFFFFF reads as -1). None when anything else is in the text or
// a decimal number leaves the 32-bit range.
std::optional<std::int32_t> ReadInt32(std::string_view text);

}  // namespace vorn::console
