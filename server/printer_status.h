// What the printer tells of itself besides its jobs: how it answers
// Identify-Printer, and its supplies. A PCL laser behind a socket, USB or a
// file gives the driver neither a panel to show a message on nor a toner
// level to read, so both are what the application itself can honestly say.
#pragma once

#include <pappl/pappl.h>

namespace vorn::server {

// Records the request and its message in the printer's log, the one place
// the application can show it.
void IdentifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t actions,
                     const char* message);

// Gives the printer its toner as a supply of unknown level the first time
// PAPPL asks for the printer's status.
bool UpdatePrinterStatus(pappl_printer_t* printer);

}  // namespace vorn::server
