// A spooler for tests: keeps every write as its own chunk, and fails on
// request at StartJob (open or document), at the Nth write, or at EndJob.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/spooler.h"

namespace vorn::testing {

class RecordingSpooler final : public Spooler {
 public:
  // Printers that OpenPrinter knows; empty means every name is known.
  std::set<std::string> knownPrinters;
  bool refuseDocument = false;  // StartDoc answers false
  int failAtWrite = 0;          // the Nth write (1-based) answers false; 0: none
  bool failAtEndDoc = false;

  // What the spooler saw.
  std::vector<std::string> writes;
  std::vector<std::string> calls;  // "Open:NAME", "StartDoc:DOC", "StartPage", ...
  std::string printerName;
  std::string documentName;
  bool open = false;
  bool documentStarted = false;
  int abandoned = 0;
  int completedDocuments = 0;

  bool OpenPrinter(const std::string& name) override;
  bool StartDoc(const std::string& documentName) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  void ClosePrinter() override;
  void Abandon() override;

  // All written bytes joined, as the printer would receive them.
  std::string Bytes() const;
  // Forgets what was seen and every failure asked for.
  void Reset();

 protected:
  bool WriteSlow(const char* data, std::int32_t count) override;
};

}  // namespace vorn::testing
