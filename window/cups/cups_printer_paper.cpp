#include "window/cups/cups_printer_paper.h"

#include <memory>

#include "engine/cups/cups_queue_driver.h"
#include "engine/cups/cups_server.h"
#include "engine/vorn_error.h"
#include "render/paper.h"

namespace vorn {
namespace {

struct DestFree {
  void operator()(cups_dest_t* dest) const noexcept { Cups().cupsFreeDests(1, dest); }
};

// "queue/instance" names an instance of a queue.
std::unique_ptr<cups_dest_t, DestFree> NamedDest(http_t* http, const std::string& name) {
  const auto slash = name.find('/');
  const std::string queue = name.substr(0, slash);
  const std::string instance = slash == std::string::npos ? std::string() : name.substr(slash + 1);
  return std::unique_ptr<cups_dest_t, DestFree>(Cups().cupsGetNamedDest(
      http, queue.c_str(), slash == std::string::npos ? nullptr : instance.c_str()));
}

}  // namespace

// The paper a PDF sent to the queue is laid out on, so that the preview
// shows what the printer gets.
render::Paper CupsPrinterPaper::Of(const std::string& printerName) const {
  std::string failure;
  const PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) return render::SystemPaper();
  const auto dest = NamedDest(http.get(), printerName);
  if (!dest) return render::SystemPaper();
  try {
    return render::PaperByName(QueueDefaultPaper(http, *dest)).value_or(render::SystemPaper());
  } catch (const VornError&) {
    return render::SystemPaper();
  }
}

}  // namespace vorn
