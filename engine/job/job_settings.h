// What the user asked of a job besides its format: how many copies, on one
// side of the sheet or both, and which pages. None of them changes a
// listing's bytes unless asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class Sides : std::uint8_t {
  kOneSided,
  kTwoSidedLongEdge,
  kTwoSidedShortEdge,
};

// IPP's keyword for sides ("one-sided", "two-sided-long-edge", ...).
std::string_view IppSides(Sides sides);

// Pages counted from 1, as the printer prints them: a page ends where the
// printer ejects it (a form feed, or a line past the text length).
struct PageRange {
  std::int64_t first = 1;
  std::int64_t last = 1;
  bool operator==(const PageRange&) const = default;
};

class PageRanges {
 public:
  // The largest page number a range may name: IPP's largest integer, which
  // also stands for "to the end" ("7-").
  static constexpr std::int64_t kLastPage = 2147483647;

  // "3-5,9", "7-", "-2": ranges and single pages, separated by commas, in
  // any order; none when the text is no such list (an empty part, a
  // range that runs backwards, page 0, a number past kLastPage).
  static std::optional<PageRanges> Parse(std::string_view text);

  bool Contains(std::int64_t page) const;
  // Sorted, with overlapping and adjacent ranges joined: "3-5,9-9",
  // "7-2147483647", the form IPP's page-ranges takes.
  std::string IppText() const;
  // As the user wrote it.
  const std::string& Text() const { return text_; }

  bool operator==(const PageRanges&) const = default;

 private:
  std::vector<PageRange> ranges_;  // sorted and joined
  std::string text_;
};

struct JobSettings {
  std::optional<int> copies;
  std::optional<Sides> sides;
  std::optional<PageRanges> pages;

  bool operator==(const JobSettings&) const = default;
};

}  // namespace vorn
