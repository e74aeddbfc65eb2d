#include "engine/job/page_selection.h"

#include <memory>
#include <utility>

#include "engine/base/vorn_error.h"

namespace vorn {

PageSelection::PageSelection(Spooler& job, PageRanges ranges, std::string topOfPage)
    : job_(job),
      ranges_(std::move(ranges)),
      topOfPage_(std::move(topOfPage)),
      buffer_(std::make_unique<char[]>(kBufferSize)) {}

bool PageSelection::OpenPrinter(const std::string& printerName) {
  return job_.OpenPrinter(printerName);
}

void PageSelection::StartDoc(const std::string& documentName, const std::string& jobTitle) {
  job_.StartDoc(documentName, jobTitle);
  passAll_ = job_.SelectsPages();
  SetBuffer(buffer_.get(), buffer_.get() + kBufferSize);
}

void PageSelection::StartPage() { job_.StartPage(); }

void PageSelection::EndPage() {
  Settle();
  job_.EndPage();
}

void PageSelection::EndDoc() {
  Settle();
  job_.EndDoc();
}

void PageSelection::ClosePrinter() {
  SetBuffer(nullptr, nullptr);
  job_.ClosePrinter();
}

void PageSelection::Abandon() {
  SetBuffer(nullptr, nullptr);
  job_.Abandon();
}

void PageSelection::Settle() {
  if (sending_ || passAll_) job_.Write(BufferBegin(), static_cast<std::int32_t>(BufferedBytes()));
  DiscardBuffered();
}

void PageSelection::WriteSlow(const char* data, std::int32_t count) {
  if (BufferBegin() == nullptr) RaiseWriteRefused();
  Settle();
  if (sending_ || passAll_) job_.Write(data, count);
}

void PageSelection::NextPage(std::int64_t column) {
  Settle();
  if (page_ > 0 && sending_) ++selectedPrinted_;
  lastSent_ = sending_;
  ++page_;
  sending_ = ranges_.Contains(page_);
  if (!sending_ || passAll_) return;
  const bool first = !anySent_;
  anySent_ = true;
  if (lastSent_) return;
  // The printer stands at the top of a fresh page, as in the whole listing,
  // but in the column the last page sent left it in.
  std::string move = "\r";
  if (first) move += topOfPage_;
  if (column > 0) move += "\x1b&a" + std::to_string(column) + "C";
  Write(move.data(), static_cast<std::int32_t>(move.size()));
}

void PageSelection::ListingEnded(bool lastPageMarked) {
  Settle();
  const std::int64_t printed = page_ - 1 + (lastPageMarked ? 1 : 0);
  if (lastPageMarked && sending_) ++selectedPrinted_;
  // What follows the last page (a window listing's bars sent again) goes
  // with it.
  if (selectedPrinted_ == 0)
    RaiseException("No page of the listing is in the page range " + ranges_.Text() + ": it has " +
                   std::to_string(printed) + (printed == 1 ? " page" : " pages"));
}

}  // namespace vorn
