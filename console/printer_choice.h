// The printer a run prints on: the first "/p:" parameter that selects one,
// by index, by name or by part of its name, else the default printer, and
// an error for "/p:" values that select none; and the numbered list of
// printers that "/p:" numbers are taken from.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/parameters.h"
#include "engine/job/printer_list.h"

namespace vorn::console {

struct PrinterChoice {
  std::int32_t index = 0;
  std::string name;  // the list's name at index, for the "Printing on " line
};

// The printer that the first selecting "/p:" value names: its number in the
// list, else its whole name (as given, then in either case), else part of
// its name in either case; a number without a list entry is tried again as
// a name. current (the default printer, or none when there is none) when no
// value, or only empty ones, were given. Raises EPrinter "No printer is
// named or numbered ..." when values were given and none selects a printer
// (or the list's read error, when it could not be read).
std::optional<PrinterChoice> ChoosePrinter(const Switches& switches, const PrinterList& printers,
                                           std::optional<PrinterChoice> current);

// The printer list's default printer; raises the list's error when there is
// none or the list could not be read.
PrinterChoice DefaultPrinter(const PrinterList& printers);

// A heading, then one line per printer: tab, index, tab, name. Raises the
// list's read error (an unreachable print server) instead of an empty list.
void ListPrinters(std::ostream& out, const PrinterList& printers);

// A printer number read the way the original Pascal runtime reads a 32-bit
// integer, so that "/p:" accepts the same spellings: the whole text, leading
// blanks, an optional sign, then decimal digits, or hexadecimal digits after
// "$", "x" or "0x" (up to eight of them: $FFFFFFFF reads as -1). None when
// anything else is in the text or a decimal number leaves the 32-bit range.
std::optional<std::int32_t> ReadInt32(std::string_view text);

}  // namespace vorn::console
