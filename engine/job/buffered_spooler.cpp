#include "engine/job/buffered_spooler.h"

#include <utility>

#include "engine/base/vorn_error.h"

namespace vorn {

BufferedSpooler::BufferedSpooler(std::size_t bufferSize)
    : buffer_(new char[bufferSize]), bufferSize_(bufferSize) {
  SetBuffer(nullptr, nullptr);
}

void BufferedSpooler::StartBuffering() {
  buffering_ = true;
  SetBuffer(buffer_.get(), buffer_.get() + bufferSize_);
}

void BufferedSpooler::StartConverting(const std::optional<Paper>& destinationPaper,
                                      const std::string& title) {
  JobConverter& converter = Converter();
  passingCall_ = SpoolerCall::kWriteData;
  // Held from here on, so that a failure from now on drops the document.
  converting_ = &converter;
  converter.Begin(*this, ListingPaper(RequestedFormat().paper, destinationPaper), title);
  StartBuffering();
}

void BufferedSpooler::StopBuffering() {
  buffering_ = false;
  SetBuffer(nullptr, nullptr);
  if (converting_ != nullptr) std::exchange(converting_, nullptr)->Drop();
}

void BufferedSpooler::Flush(SpoolerCall call) {
  const std::size_t buffered = BufferedBytes();
  // Dropped before sending: after a failed send nothing of it is sent again.
  DiscardBuffered();
  if (buffered != 0) Pass(BufferBegin(), buffered, call);
}

void BufferedSpooler::EndBuffering() {
  Flush(SpoolerCall::kEndJob);
  // A converter that fails to end is dropped with the document.
  if (converting_ != nullptr) {
    passingCall_ = SpoolerCall::kEndJob;
    converting_->End();
    converting_ = nullptr;
  }
  StopBuffering();
}

JobConverter& BufferedSpooler::Converter() const {
  if (PdfConverter() == nullptr) RaiseException("This program cannot make a PDF @ StartJob");
  return *PdfConverter();
}

// Takes a write that does not fit what is left of the buffer: the buffered
// bytes go first, so the order of the bytes is kept.
void BufferedSpooler::WriteSlow(const char* data, std::int32_t count) {
  if (!buffering_ || count < 0) RaiseWriteRefused();
  // Nothing to pass on; taking it through the buffer would only come back
  // here.
  if (count == 0) return;
  Flush(SpoolerCall::kWriteData);
  const auto size = static_cast<std::size_t>(count);
  // A piece smaller than the buffer waits there for more; a larger one
  // gains nothing from a copy.
  if (size < bufferSize_)
    Write(data, count);
  else
    Pass(data, size, SpoolerCall::kWriteData);
}

void BufferedSpooler::Pass(const char* data, std::size_t size, SpoolerCall call) {
  if (converting_ == nullptr) return Send(data, size, call);
  passingCall_ = call;
  converting_->Convert(data, size);
}

void BufferedSpooler::Put(const char* data, std::size_t size) { Send(data, size, passingCall_); }

}  // namespace vorn
