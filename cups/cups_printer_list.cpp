#include "cups/cups_printer_list.h"

#include "cups/cups_server.h"
#include "engine/base/ascii_case.h"
#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

std::string LpstatName(const cups_dest_t& dest) {
  std::string name = dest.name;
  if (dest.instance != nullptr) name += std::string("/") + dest.instance;
  return name;
}

// The same destination: the same queue, and the same instance or none.
bool SameDestination(const cups_dest_t& a, const cups_dest_t& b) {
  // Names compare as CUPS compares them: A to Z in either case, whatever
  // the locale.
  if (!EqualsIgnoringAsciiCase(a.name, b.name)) return false;
  if (a.instance == nullptr || b.instance == nullptr) return a.instance == b.instance;
  return EqualsIgnoringAsciiCase(a.instance, b.instance);
}

}  // namespace

CupsPrinterList::CupsPrinterList() {
  PrintServerConnection http = ConnectToPrintServer(readError_);
  if (!http) return;
  cups_dest_t* dests = nullptr;
  int count = Cups().cupsGetDests2(http.get(), &dests);
  if (http.TimedOut()) {
    readError_ = SilentServerMessage();
  } else if (count == 0 && Cups().cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE &&
             Cups().cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    // A server without printers answers "not found"; that is an empty list.
    readError_ = UnreachableServerMessage(Cups().cupsLastErrorString());
  }
  // The default is the one "lpstat -d" names: libcups looks at LPDEST,
  // PRINTER, the lpoptions files' Default lines and then the server, in that
  // order. The list's own marks would lose it when the user's lpoptions hold
  // options for the queue that PRINTER names.
  cups_dest_t* defaultDest =
      readError_.empty() ? Cups().cupsGetNamedDest(http.get(), nullptr, nullptr) : nullptr;
  if (http.TimedOut()) readError_ = SilentServerMessage();
  // Every destination lpstat -e lists: the server's queues and their
  // instances, and the printers libcups found on the network, which the
  // spooler has the server make a temporary queue for. libcups sorts them by
  // name and keeps one of each name (a discovered printer takes the place of
  // the queue it shares a name with, whose queue still opens first), so a
  // repeat could only follow its twin.
  const cups_dest_t* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    if (previous != nullptr && SameDestination(dests[i], *previous)) continue;
    previous = &dests[i];
    if (defaultDest != nullptr && SameDestination(dests[i], *defaultDest))
      defaultIndex_ = static_cast<int>(names_.size());
    names_.push_back(LpstatName(dests[i]));
  }
  if (defaultDest != nullptr) Cups().cupsFreeDests(1, defaultDest);
  Cups().cupsFreeDests(count, dests);
}

std::string CupsPrinterList::Name(int index) const {
  CheckPrinterIndex(*this, index);
  return names_[static_cast<std::size_t>(index)];
}

void CupsPrinterList::RaiseReadError() const {
  if (!readError_.empty()) RaisePrinterError(readError_);
}

int CupsPrinterList::DefaultIndex() const {
  RaiseReadError();
  if (defaultIndex_ < 0) RaisePrinterError("There is no default printer currently selected");
  return defaultIndex_;
}

const PrinterList& CupsPrinters() {
  static const CupsPrinterList printers;
  return printers;
}

}  // namespace vorn
