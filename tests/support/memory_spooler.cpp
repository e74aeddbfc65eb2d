#include "tests/support/memory_spooler.h"

namespace vorn::testing {

void MemorySpooler::StartDoc(const std::string&, const std::string&) {
  bytes.clear();
  StartBuffering();
}

void MemorySpooler::EndDoc() {
  Flush(SpoolerCall::kEndJob);
  StopBuffering();
  ++completedDocuments;
}

}  // namespace vorn::testing
