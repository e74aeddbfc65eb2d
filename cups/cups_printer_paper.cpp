#include "cups/cups_printer_paper.h"

#include "cups/cups_destination.h"
#include "cups/cups_queue_driver.h"
#include "cups/cups_server.h"
#include "engine/base/vorn_error.h"
#include "engine/job/paper.h"

namespace vorn {

// The paper a PDF sent to the queue is laid out on, so that the preview
// shows what the printer gets.
Paper CupsPrinterPaper::Of(const std::string& printerName) const {
  std::string failure;
  const PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) return ListingPaper(std::nullopt, std::nullopt);
  const DestinationPtr dest = GetNamedDestination(http.get(), printerName);
  if (!dest) return ListingPaper(std::nullopt, std::nullopt);
  try {
    return ListingPaper(std::nullopt, QueueDefaultPaper(http, *dest));
  } catch (const VornError&) {
    return ListingPaper(std::nullopt, std::nullopt);
  }
}

}  // namespace vorn
