// The greenbar overlay: PCL macro 1, a column of grey rectangles that the
// printer lays under every page it ejects once the macro is enabled as an
// automatic overlay.
#pragma once

#include "engine/listing/listing_options.h"

namespace vorn {

// Defines macro 1 anew and enables it as the overlay, one write per command.
void ShadeIt(const ListingOptions& options, const PageLayout& layout);

}  // namespace vorn
