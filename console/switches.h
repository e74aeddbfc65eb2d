// The switches that end a run early and the ones that set listing options.
#pragma once

#include "console/parameters.h"
#include "engine/listing/listing_options.h"

namespace vorn::console {

bool ListPrintersRequested(const Parameters& parameters);

// Any of /h, /-h, /help, /-help (with "-" or "/" first, any case).
bool HelpRequested(const Parameters& parameters);

// land, full, noibm, 6dpi, lines and color, each by itself; unknown switches
// (/landscape, /6lpi) change nothing.
void ApplyOptionSwitches(const Parameters& parameters, ListingOptions& options);

}  // namespace vorn::console
