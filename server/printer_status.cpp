#include "server/printer_status.h"

#include <cstring>
#include <string>

namespace vorn::server {

void IdentifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t, const char* message) {
  // The message comes from the client: no control characters in the log.
  std::string text = message != nullptr ? message : "";
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  papplLogPrinter(printer, PAPPL_LOGLEVEL_INFO, "Identify-Printer: \"%s\"", text.c_str());
}

bool UpdatePrinterStatus(pappl_printer_t* printer) {
  pappl_supply_t supply;
  if (papplPrinterGetSupplies(printer, 1, &supply) > 0) return true;
  supply = {};
  supply.color = PAPPL_SUPPLY_COLOR_BLACK;
  std::strncpy(supply.description, "Black Toner", sizeof supply.description - 1);
  supply.is_consumed = true;
  supply.level = -1;  // PAPPL's "unknown": the device is not asked
  supply.type = PAPPL_SUPPLY_TYPE_TONER_CARTRIDGE;
  papplPrinterSetSupplies(printer, 1, &supply);
  return true;
}

}  // namespace vorn::server
