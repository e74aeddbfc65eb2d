#include "engine/job/job_settings.h"

#include <algorithm>
#include <charconv>

namespace vorn {
namespace {

// A page number of digits only, 1 to kLastPage; none otherwise.
std::optional<std::int64_t> PageNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < 1 ||
      value > PageRanges::kLastPage)
    return std::nullopt;
  return value;
}

std::optional<PageRange> ParseRange(std::string_view part) {
  const std::size_t dash = part.find('-');
  if (dash == std::string_view::npos) {
    const std::optional<std::int64_t> page = PageNumber(part);
    if (!page) return std::nullopt;
    return PageRange{*page, *page};
  }
  const std::string_view from = part.substr(0, dash), to = part.substr(dash + 1);
  if (from.empty() && to.empty()) return std::nullopt;
  const std::optional<std::int64_t> first = from.empty() ? 1 : PageNumber(from);
  const std::optional<std::int64_t> last = to.empty() ? PageRanges::kLastPage : PageNumber(to);
  if (!first || !last || *first > *last) return std::nullopt;
  return PageRange{*first, *last};
}

}  // namespace

std::string_view IppSides(Sides sides) {
  switch (sides) {
    case Sides::kTwoSidedLongEdge:
      return "two-sided-long-edge";
    case Sides::kTwoSidedShortEdge:
      return "two-sided-short-edge";
    case Sides::kOneSided:
      break;
  }
  return "one-sided";
}

std::optional<PageRanges> PageRanges::Parse(std::string_view text) {
  PageRanges result;
  result.text_ = std::string(text);
  std::vector<PageRange> ranges;
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::optional<PageRange> range = ParseRange(text.substr(0, comma));
    if (!range) return std::nullopt;
    ranges.push_back(*range);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const PageRange& a, const PageRange& b) { return a.first < b.first; });
  for (const PageRange& range : ranges) {
    if (!result.ranges_.empty() && range.first <= result.ranges_.back().last + 1)
      result.ranges_.back().last = std::max(result.ranges_.back().last, range.last);
    else
      result.ranges_.push_back(range);
  }
  return result;
}

bool PageRanges::Contains(std::int64_t page) const {
  return std::any_of(ranges_.begin(), ranges_.end(), [page](const PageRange& range) {
    return range.first <= page && page <= range.last;
  });
}

std::string PageRanges::IppText() const {
  std::string text;
  for (const PageRange& range : ranges_) {
    if (!text.empty()) text += ',';
    text += std::to_string(range.first) + '-' + std::to_string(range.last);
  }
  return text;
}

}  // namespace vorn
