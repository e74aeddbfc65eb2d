#include "cups/cups_job_options.h"

#include <algorithm>
#include <string_view>

#include "engine/base/ascii_case.h"
#include "engine/text/utf8.h"

namespace vorn {

JobOptions::JobOptions(const DocumentFormat& format, bool pdf, const std::string& paperKeyword,
                       const cups_dest_t& dest) {
  const JobSettings& settings = format.settings;
  if (!paperKeyword.empty()) Add("media", paperKeyword);
  if (settings.copies) Add("copies", std::to_string(*settings.copies));
  if (settings.sides) Add("sides", std::string(IppSides(*settings.sides)));
  if (settings.pages && pdf) Add("page-ranges", settings.pages->IppText());
  // The raw job's pages are already picked: the destination's page range
  // would not apply to them.
  const bool pagesPicked = settings.pages && !pdf;
  for (int i = 0; i < dest.num_options; ++i) {
    const std::string name = dest.options[i].name;
    if (Has(name) || (pagesPicked && EqualsIgnoringAsciiCase(name, "page-ranges"))) continue;
    Add(name, dest.options[i].value != nullptr ? dest.options[i].value : "");
  }
  // The strings stay where they are from here on.
  for (auto& [name, value] : values_) options_.push_back({name.data(), value.data()});
}

void JobOptions::Add(std::string name, std::string value) {
  values_.emplace_back(std::move(name), std::move(value));
}

// As cupsGetOption finds one: by name, in any case.
bool JobOptions::Has(const std::string& name) const {
  return std::any_of(values_.begin(), values_.end(), [&](const auto& option) {
    return EqualsIgnoringAsciiCase(option.first, name);
  });
}

std::string JobName(const std::string& title) {
  constexpr std::size_t kMaxName = 255;
  std::string name;
  std::string_view rest = title;
  while (!rest.empty()) {
    const auto* begin = reinterpret_cast<const unsigned char*>(rest.data());
    const Utf8Sequence sequence = DecodeUtf8Sequence(begin, begin + rest.size());
    // A sequence cut off by the name's end is one bad byte.
    const std::size_t length = sequence.length == 0 ? rest.size() : sequence.length;
    const char32_t c = sequence.character;
    // C0 and C1 controls and DEL would drive the terminal that shows the job.
    const bool shown = sequence.valid && c >= 0x20 && !(c >= 0x7f && c < 0xa0);
    const std::string_view piece = shown ? rest.substr(0, length) : std::string_view("?");
    if (name.size() + piece.size() > kMaxName) break;
    name += piece;
    rest.remove_prefix(length);
  }
  return name;
}

}  // namespace vorn
