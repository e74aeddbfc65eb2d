// The printers of the print server: the CUPS destinations as "lpstat -e"
// lists them (the server's queues, their instances, and the printers CUPS
// found on the network), in its order and each once, named as lpstat names
// them ("queue", or "queue/instance" for an instance), and the default printer as "lpstat -d" names
// it (LPDEST, PRINTER, lpoptions -d, then the server's lpadmin -d).
#pragma once

#include <string>
#include <vector>

#include "engine/job/printer_list.h"

namespace vorn {

class CupsPrinterList final : public PrinterList {
 public:
  // Reads the destinations from the print server now. An unreachable or
  // silent server gives an empty list whose RaiseReadError and DefaultIndex
  // raise the reason.
  CupsPrinterList();

  int Count() const override { return static_cast<int>(names_.size()); }
  std::string Name(int index) const override;
  int DefaultIndex() const override;
  void RaiseReadError() const override;

 private:
  std::vector<std::string> names_;
  int defaultIndex_ = -1;  // -1: no default printer
  std::string readError_;  // why the list could not be read; empty if it was
};

// The process-wide snapshot, read at first use and kept, so that the printer
// a program shows and the printer the engine opens by index are the same.
const PrinterList& CupsPrinters();

}  // namespace vorn
