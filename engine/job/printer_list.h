// The platform's list of installed printers.
//
// Names by index (0 is the first) and the index of the default printer. A
// list is a snapshot: the engine resolves a printer index against the same
// names that the program showed the user.
#pragma once

#include <string>

namespace vorn {

class PrinterList {
 public:
  virtual ~PrinterList() = default;

  virtual int Count() const = 0;
  // Raises EPrinter "Printer index out of range" outside 0 .. Count() - 1.
  virtual std::string Name(int index) const = 0;
  // Raises EPrinter "There is no default printer currently selected", or the
  // error that kept the list from being read (an unreachable print server).
  virtual int DefaultIndex() const = 0;
  // Raises EPrinter with the error that kept the list from being read;
  // returns when it was read (an empty list included).
  virtual void RaiseReadError() const {}
};

// The check shared by every list: raises the error for a bad index.
void CheckPrinterIndex(const PrinterList& list, int index);

}  // namespace vorn
