// The closest plain form of characters that no canonical decomposition
// reduces: letters with a stroke, typographic quotes, dashes and spaces,
// spacing accents, and the box-drawing lines that PC-8 lacks. A fixed table
// of the project's own, so that the printed bytes never depend on the
// locale or the machine.
#pragma once

#include <optional>
#include <span>

namespace vorn {

// The characters first to last stand for plain.
struct PlainRange {
  char16_t first;
  char16_t last;
  char16_t plain;
};

// Sorted, without overlaps.
std::span<const PlainRange> PlainRanges();

// The one character that stands in for c, if the table has one. It may
// have a plain form itself (a heavy box line stands for the light line,
// which stands for '-'); each step brings it closer to ASCII.
std::optional<char32_t> PlainForm(char32_t c);

}  // namespace vorn
