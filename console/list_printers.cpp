#include "console/list_printers.h"

#include <string>

#include "console/console_lines.h"

namespace vorn::console {

void ListPrinters(std::ostream& out, const PrinterList& printers) {
  printers.RaiseReadError();
  WriteLine(out, "Legal printers are as follows:");
  for (int i = 0; i < printers.Count(); ++i)
    WriteLine(out, "\t" + std::to_string(i) + "\t" + ForTerminal(printers.Name(i)));
}

}  // namespace vorn::console
