// The paper a print server's queue prints on, for the preview: the queue's
// default media; for a raw queue, which has no driver and so no media of
// its own to tell (the server makes one up), the system's paper size.
#pragma once

#include "engine/job/printer_paper.h"

namespace vorn {

class CupsPrinterPaper final : public PrinterPaper {
 public:
  // A queue that cannot be asked now is taken as a raw one.
  Paper Of(const std::string& printerName) const override;
};

}  // namespace vorn
