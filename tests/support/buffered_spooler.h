// A spooler for tests that joins writes in a buffer, as the CUPS and file
// layers do, so that the formatter's buffered paths (Spooler::FreeBegin and
// Commit, and Write's copy into the buffer) are taken. It keeps the bytes.
#pragma once

#include <string>
#include <vector>

#include "engine/spooler.h"

namespace vorn::testing {

class BufferedSpooler final : public Spooler {
 public:
  explicit BufferedSpooler(std::size_t bufferSize = 4096) : buffer_(bufferSize) {}

  // Every byte the job received, in order; complete once the job has ended.
  std::string bytes;
  int completedDocuments = 0;

  bool OpenPrinter(const std::string&) override { return true; }
  bool StartDoc(const std::string&) override;
  bool StartPage() override { return true; }
  bool EndPage() override { return true; }
  bool EndDoc() override;
  void ClosePrinter() override {}
  void Abandon() override { DiscardBuffered(); }

 protected:
  bool WriteSlow(const char* data, std::int32_t count) override;

 private:
  void Flush();
  std::vector<char> buffer_;
};

}  // namespace vorn::testing
