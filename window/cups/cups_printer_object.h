// The program's one printer object on the print server: over the engine's
// printer-list snapshot, with the destinations' capabilities from CUPS.
#pragma once

#include "window/printer/printer_object.h"

namespace vorn {

// Made at first use and kept for the rest of the process.
PrinterObject& CupsPrinterObject();

}  // namespace vorn
