// ChoosePrinter: the first "/p:" parameter that selects a printer, by index
// or by part of its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/parameters.h"
#include "engine/job/printer_list.h"

namespace vorn::console {

struct PrinterChoice {
  std::int32_t index = 0;
  std::string name;  // the list's name at index, for the "Printing on " line
};

// The printer that the first selecting "/p:" parameter names; current (the
// default printer, or none when there is none) when no parameter selects one.
std::optional<PrinterChoice> ChoosePrinter(const Parameters& parameters,
                                           const PrinterList& printers,
                                           std::optional<PrinterChoice> current);

// The printer list's default printer; raises the list's error when there is
// none or the list could not be read.
PrinterChoice DefaultPrinter(const PrinterList& printers);

}  // namespace vorn::console
