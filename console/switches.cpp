#include "console/switches.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn::console {
namespace {

struct OptionSwitch {
  std::string_view name;
  void (*apply)(ListingOptions&);
};

constexpr std::array<OptionSwitch, 6> kOptionSwitches = {{
    {"land", [](ListingOptions& o) { o.Landscape = true; }},
    {"full", [](ListingOptions& o) { o.Compressed = false; }},
    {"noibm", [](ListingOptions& o) { o.IbmSymbolSet = false; }},
    {"6dpi", [](ListingOptions& o) { o.LinesPerInch = 6; }},
    {"lines", [](ListingOptions& o) { o.BarHeight = 1; }},
    {"color", [](ListingOptions& o) { o.Color = true; }},
}};

constexpr std::array<std::string_view, 4> kHelpSwitches = {"h", "-h", "help", "-help"};

}  // namespace

bool ListPrintersRequested(const Parameters& parameters) {
  return HasSwitch(parameters, "listprinters");
}

bool HelpRequested(const Parameters& parameters) {
  return std::any_of(kHelpSwitches.begin(), kHelpSwitches.end(),
                     [&](std::string_view name) { return HasSwitch(parameters, name); });
}

void ApplyOptionSwitches(const Parameters& parameters, ListingOptions& options) {
  for (const OptionSwitch& option : kOptionSwitches)
    if (HasSwitch(parameters, option.name)) option.apply(options);
}

}  // namespace vorn::console
