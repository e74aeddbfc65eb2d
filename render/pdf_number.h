// Numbers as a PDF writes them, fixed-point with the trailing zeros left
// out. Written by hand: formatting through the C library cost a fifth of
// the time of the PDF writer that came before.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace vorn::render {

inline void AppendPdfInteger(std::string& out, std::int64_t value) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* at = end;
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
  out.append(at, end);
}

// value rounded to decimals places (at most 6).
inline void AppendPdfNumber(std::string& out, double value, int decimals = 3) {
  static constexpr std::int64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const std::int64_t scale = kScale[decimals];
  std::int64_t scaled = std::llround(value * static_cast<double>(scale));
  if (scaled < 0) {
    out += '-';
    scaled = -scaled;
  }
  AppendPdfInteger(out, scaled / scale);
  std::int64_t fraction = scaled % scale;
  if (fraction == 0) return;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --decimals;
  }
  char digits[8];
  for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
    digits[i] = static_cast<char>('0' + fraction % 10);
  out += '.';
  out.append(digits, static_cast<std::size_t>(decimals));
}

}  // namespace vorn::render
