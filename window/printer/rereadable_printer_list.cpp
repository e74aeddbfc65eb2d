#include "window/printer/rereadable_printer_list.h"

#include <utility>

namespace vorn {

RereadablePrinterList::RereadablePrinterList(Reader reader)
    : reader_(std::move(reader)), current_(reader_()) {}

void RereadablePrinterList::Reread() { current_ = reader_(); }

}  // namespace vorn
