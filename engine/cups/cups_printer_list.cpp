#include "cups_printer_list.h"

#include "cups_server.h"
#include "vorn_error.h"

namespace vorn {
namespace {

std::string LpstatName(const cups_dest_t& dest) {
  std::string name = dest.name;
  if (dest.instance != nullptr) name += std::string("/") + dest.instance;
  return name;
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
  for (int i = 0; i < count; ++i) {
    if (!IsServerQueue(dests[i])) continue;
    if (dests[i].is_default) defaultIndex_ = static_cast<int>(names_.size());
    names_.push_back(LpstatName(dests[i]));
  }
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
