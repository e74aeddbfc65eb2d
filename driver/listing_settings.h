// The listing's options as named settings, the way a print job carries
// them (IPP vendor attributes, a filter's option string): one table of the
// names, their values and defaults, read by the printer application for
// its attributes and by ApplyListingSetting for a job; and the paper sizes
// a PCL laser printer takes, with their PCL codes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/listing/listing_options.h"

namespace vorn {

struct ListingSetting {
  const char* name;
  const char* defaultValue;
  // The values the setting takes; a setting of integers has them in
  // decimal.
  std::span<const char* const> values;
  bool integer = false;
};

std::span<const ListingSetting> ListingSettings();

// Sets options from one setting; false when the name or the value is not
// one of the table's (the options are then unchanged).
bool ApplyListingSetting(ListingOptions& options, std::string_view name, std::string_view value);

struct PclPaper {
  const char* pwgName;   // the IPP media name
  std::int32_t pclCode;  // ESC & l # A
  std::int32_t widthHundredthsMm;
  std::int32_t lengthHundredthsMm;
};

std::span<const PclPaper> PclPapers();

// The paper of an IPP media name; none when a PCL laser has no code for it.
std::optional<PclPaper> FindPclPaper(std::string_view pwgName);

}  // namespace vorn
