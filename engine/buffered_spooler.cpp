#include "engine/buffered_spooler.h"

namespace vorn {

BufferedSpooler::BufferedSpooler(std::size_t bufferSize)
    : buffer_(new char[bufferSize]), bufferSize_(bufferSize) {
  SetBuffer(nullptr, nullptr);
}

void BufferedSpooler::StartBuffering() {
  buffering_ = true;
  SetBuffer(buffer_.get(), buffer_.get() + bufferSize_);
}

void BufferedSpooler::StopBuffering() {
  buffering_ = false;
  SetBuffer(nullptr, nullptr);
}

void BufferedSpooler::Flush(SpoolerCall call) {
  const std::size_t buffered = BufferedBytes();
  // Dropped before sending: after a failed send nothing of it is sent again.
  DiscardBuffered();
  if (buffered != 0) Send(BufferBegin(), buffered, call);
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
    Send(data, size, SpoolerCall::kWriteData);
}

}  // namespace vorn
