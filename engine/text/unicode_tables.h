// The Unicode data that mapping characters to a symbol set needs: canonical
// decompositions and compositions of the characters that reduce to one of
// PC-8 or Roman-8, and the combining marks. unicode_tables.cpp is generated
// (scripts/unicode-tables).
#pragma once

#include <span>

namespace vorn {

// A character and the first character of its canonical decomposition: the
// same character without its last accent (or its canonical equivalent).
struct CanonicalBase {
  char16_t character;
  char16_t base;
};

// first followed by the combining mark second composes to composed, as NFC
// composes them.
struct CanonicalComposition {
  char16_t first;
  char16_t second;
  char16_t composed;
};

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Sorted by character.
std::span<const CanonicalBase> CanonicalBases();
// Sorted by first, then second.
std::span<const CanonicalComposition> CanonicalCompositions();
// The characters of general category Mn, Mc and Me, as sorted ranges.
std::span<const CodeRange> CombiningMarks();

}  // namespace vorn
