#include "engine/job/printer_list.h"

#include "engine/base/vorn_error.h"

namespace vorn {

void CheckPrinterIndex(const PrinterList& list, int index) {
  if (index < 0 || index >= list.Count()) RaisePrinterError("Printer index out of range");
}

}  // namespace vorn
