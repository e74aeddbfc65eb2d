// ListPrinters: the numbered printer list, as "/p:" numbers them.
#pragma once

#include <ostream>

#include "engine/job/printer_list.h"

namespace vorn::console {

// A heading, then one line per printer: tab, index, tab, name. Raises the
// list's read error (an unreachable print server) instead of an empty list.
void ListPrinters(std::ostream& out, const PrinterList& printers);

}  // namespace vorn::console
