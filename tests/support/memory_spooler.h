// A spooler for tests that keeps the job's bytes in memory, joined through
// the engine's own write buffer (of any size), so that the formatter's
// buffered paths (Spooler::FreeBegin and Commit, and Write's copy into the
// buffer) are taken as they are with the CUPS and file layers.
#pragma once

#include <string>

#include "engine/job/buffered_spooler.h"

namespace vorn::testing {

class MemorySpooler final : public BufferedSpooler {
 public:
  explicit MemorySpooler(std::size_t bufferSize = 4096) : BufferedSpooler(bufferSize) {}

  // Every byte the job received, in order; complete once the job has ended.
  std::string bytes;
  int completedDocuments = 0;

  bool OpenPrinter(const std::string&) override { return true; }
  void StartDoc(const std::string&, const std::string&) override;
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override;
  void ClosePrinter() override {}
  void Abandon() override { StopBuffering(); }

 protected:
  void Send(const char* data, std::size_t size, SpoolerCall) override { bytes.append(data, size); }
};

}  // namespace vorn::testing
