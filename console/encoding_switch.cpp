#include "console/encoding_switch.h"

#include <string_view>

namespace vorn::console {
namespace {

constexpr std::string_view kName = "enc:";

}  // namespace

std::optional<EncodingChoice> EncodingSwitch(const Parameters& parameters) {
  for (const std::string& p : parameters) {
    if (p.size() <= kName.size() || (p[0] != '-' && p[0] != '/')) continue;
    if (LowerAscii(std::string_view(p).substr(1, kName.size())) != kName) continue;
    return ParseEncodingName(std::string_view(p).substr(1 + kName.size()));
  }
  return std::nullopt;
}

}  // namespace vorn::console
