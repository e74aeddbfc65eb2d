#include "tests/support/buffered_spooler.h"

namespace vorn::testing {

bool BufferedSpooler::StartDoc(const std::string&) {
  bytes.clear();
  SetBuffer(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

bool BufferedSpooler::EndDoc() {
  Flush();
  ++completedDocuments;
  return true;
}

bool BufferedSpooler::WriteSlow(const char* data, std::int32_t count) {
  Flush();
  bytes.append(data, static_cast<std::size_t>(count));
  return true;
}

void BufferedSpooler::Flush() {
  bytes.append(BufferBegin(), BufferedBytes());
  DiscardBuffered();
}

}  // namespace vorn::testing
