// Inputs and settings for the property tests and the fuzz target: a small
// deterministic random source and a generator of text files that like to hit
// the listing's edges (wrap columns, page ends, tab stops, odd line ends).
#pragma once

#include <cstdint>
#include <string>

#include "tests/reliability/reference_listing.h"

namespace vorn::reference {

// splitmix64: the same sequence on every platform and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Percent(int p) { return Below(100) < p; }

 private:
  std::uint64_t state_;
};

// The first-row and continuation-row widths and the page height of settings.
struct Geometry {
  int columns;
  int linesPerPage;
};
Geometry GeometryOf(const Settings& settings);

// A file of a few segments: text runs whose lengths sit around the wrap
// points, every kind of line end, form feeds, tabs, NUL and high bytes,
// escape bytes, runs of lines that end right around a page's end, and now
// and then a byte 26.
std::string GenerateInput(Random& random, const Geometry& geometry);

// Text in UTF-8 for listings read in an encoding. Characters come from
// blocks of 256 that hold what the mapping to a symbol set treats apart:
// letters each set has or lacks, accented letters, combining marks, quotes
// and dashes, box drawing, the pictures PC-8 prints at control codes,
// variation selectors and the byte order mark, Cyrillic, CJK and emoji.
//
// Bytes read as choices of characters, written as UTF-8: a byte below 128
// stays as it is; a byte from 128 on picks a block (its low four bits), the
// byte after it a character of that block.
std::string Utf8FromBytes(const std::string& bytes);

// A generated input with each byte from 128 on replaced by a character of
// the blocks at random, in UTF-8: lines keep their lengths in characters,
// around the wrap points.
std::string Utf8FromGenerated(const std::string& generated, Random& random);

// Paths whose shortened forms cover every rule of the header's file part.
extern const char* const kPaths[];
extern const int kPathCount;

}  // namespace vorn::reference
