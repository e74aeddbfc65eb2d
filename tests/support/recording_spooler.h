// A spooler for tests: keeps every write as its own chunk, and refuses on
// request at StartJob (open or document), at the Nth write, or at EndJob,
// with the raw spool job's own messages.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/job/spooler.h"

namespace vorn::testing {

class RecordingSpooler final : public Spooler {
 public:
  // Printers that OpenPrinter knows; empty means every name is known.
  std::set<std::string> knownPrinters;
  bool refuseDocument = false;  // StartDoc is refused
  int failAtWrite = 0;          // the Nth write (1-based) is refused; 0: none
  bool failAtEndDoc = false;

  // What the spooler saw.
  std::vector<std::string> writes;
  std::vector<std::string> calls;               // "Open:NAME", "StartDoc:DOC", "StartPage", ...
  std::vector<DocumentFormat> documentFormats;  // how each document was to be sent
  std::string printerName;
  std::string documentName;
  std::string jobTitle;
  bool open = false;
  bool documentStarted = false;
  int abandoned = 0;
  int completedDocuments = 0;

  bool OpenPrinter(const std::string& name) override;
  void StartDoc(const std::string& documentName, const std::string& jobTitle) override;
  void StartPage() override;
  void EndPage() override;
  void EndDoc() override;
  void ClosePrinter() override;
  void Abandon() override;

  // All written bytes joined, as the printer would receive them.
  std::string Bytes() const;
  // Forgets what was seen and every failure asked for.
  void Reset();

 protected:
  void WriteSlow(const char* data, std::int32_t count) override;
};

}  // namespace vorn::testing
