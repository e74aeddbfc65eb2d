// The paper a printer prints listings on: the listing is laid out for it
// (its columns, and the pages of a PDF and of the preview).
// The program asks the print server; tests plug in their own.
#pragma once

#include <string>

#include "engine/job/paper.h"

namespace vorn {

class PrinterPaper {
 public:
  virtual ~PrinterPaper() = default;
  // The paper of the named printer: its default media, or the system's
  // paper where the printer's own says nothing (a raw queue).
  virtual Paper Of(const std::string& printerName) const = 0;
};

}  // namespace vorn
