#include "window/cups/cups_printer_object.h"

#include <memory>

#include "cups/cups_printer_list.h"
#include "window/cups/cups_device_capabilities.h"
#include "window/printer/snapshot_printer.h"

namespace vorn {

PrinterObject& CupsPrinterObject() {
  static SnapshotPrinter printer(CupsPrinters(), std::make_unique<CupsDeviceCapabilities>());
  return printer;
}

}  // namespace vorn
