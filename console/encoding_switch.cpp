#include "console/encoding_switch.h"

#include <string_view>

namespace vorn::console {
namespace {

constexpr std::string_view kName = "enc:";

}  // namespace

std::optional<EncodingChoice> EncodingSwitch(const Parameters& parameters) {
  const std::optional<std::string> name = FirstSwitchValue(parameters, kName);
  if (!name) return std::nullopt;
  return ParseEncodingName(*name);
}

}  // namespace vorn::console
