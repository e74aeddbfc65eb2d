// A printer list that can be read again: the window reads the print
// server's queues anew when it is activated, so that queues added or
// removed while it runs appear and go. The engine resolves its printer
// indexes against this same object, so the names the chooser shows and the
// printer a listing opens stay one list; it is read again only between
// print runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/job/printer_list.h"

namespace vorn {

class RereadablePrinterList final : public PrinterList {
 public:
  // Makes a fresh snapshot of the printers, such as a new CupsPrinterList.
  using Reader = std::function<std::unique_ptr<PrinterList>()>;

  // Reads the list now.
  explicit RereadablePrinterList(Reader reader);

  // Replaces the snapshot with a fresh one.
  void Reread();

  int Count() const override { return current_->Count(); }
  std::string Name(int index) const override { return current_->Name(index); }
  int DefaultIndex() const override { return current_->DefaultIndex(); }
  void RaiseReadError() const override { current_->RaiseReadError(); }

 private:
  Reader reader_;
  std::unique_ptr<PrinterList> current_;
};

}  // namespace vorn
