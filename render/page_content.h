// One printed page as the interpreter lays it out: the shaded fills and the
// characters, placed in points (1/72 inch) from the paper's top-left corner.
#pragma once

#include <cstdint>
#include <vector>

namespace vorn::render {

// An area of solid grey: 0 is black, 1 white (10 % shading is 0.9).
struct Fill {
  double x = 0, y = 0, width = 0, height = 0;
  double gray = 0;
  bool operator==(const Fill&) const = default;
};

// The font glyphs are drawn in: each advances by `advance`, and stands
// `height` points tall (a font's point size), in Courier or the Line
// Printer typeface.
struct FontSize {
  double advance = 0;
  double height = 0;
  bool linePrinter = false;
  bool operator==(const FontSize&) const = default;
};

struct PlacedCharacter {
  char32_t character = 0;
  double x = 0;  // left edge of its cell
};

// Characters of one font on one baseline, left to right.
struct TextRun {
  std::uint32_t font = 0;  // index into PageContent::fonts
  double baseline = 0;
  std::uint32_t first = 0;  // index into PageContent::characters
  std::uint32_t count = 0;
};

struct PageContent {
  double widthPoints = 0;
  double heightPoints = 0;
  // Under the text, as a printer's shading lets the text through.
  std::vector<Fill> fills;
  std::vector<FontSize> fonts;
  std::vector<TextRun> runs;
  // Only characters that leave ink: blanks are left out.
  std::vector<PlacedCharacter> characters;

  // Empties the page and keeps the memory for the next one.
  void Clear() {
    fills.clear();
    fonts.clear();
    runs.clear();
    characters.clear();
  }
};

// Where pages go as they are finished.
class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void Page(const PageContent& page) = 0;
};

}  // namespace vorn::render
