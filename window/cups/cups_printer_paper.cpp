#include "window/cups/cups_printer_paper.h"

#include "engine/cups/cups_destination.h"
#include "engine/cups/cups_queue_driver.h"
#include "engine/cups/cups_server.h"
#include "engine/vorn_error.h"
#include "render/paper.h"

namespace vorn {

// The paper a PDF sent to the queue is laid out on, so that the preview
// shows what the printer gets.
render::Paper CupsPrinterPaper::Of(const std::string& printerName) const {
  std::string failure;
  const PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) return render::SystemPaper();
  const DestinationPtr dest = GetNamedDestination(http.get(), printerName);
  if (!dest) return render::SystemPaper();
  try {
    return render::PaperByName(QueueDefaultPaper(http, *dest)).value_or(render::SystemPaper());
  } catch (const VornError&) {
    return render::SystemPaper();
  }
}

}  // namespace vorn
