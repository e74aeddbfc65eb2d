// Letter case folded by ASCII alone. Switch, paper and encoding names are
// ASCII, and the locale's own folding must not change which one a user
// named (in a Turkish locale "I" does not fold to "i").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace vorn
