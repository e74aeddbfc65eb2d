#include "tests/support/recording_spooler.h"

namespace vorn::testing {

bool RecordingSpooler::OpenPrinter(const std::string& name) {
  calls.push_back("Open:" + name);
  if (!knownPrinters.empty() && !knownPrinters.contains(name)) return false;
  printerName = name;
  open = true;
  return true;
}

void RecordingSpooler::StartDoc(const std::string& name, const std::string& title) {
  calls.push_back("StartDoc:" + name);
  documentFormats.push_back(RequestedFormat());
  if (refuseDocument) RaiseStartDocRefused();
  documentName = name;
  jobTitle = title;
  documentStarted = true;
}

void RecordingSpooler::StartPage() { calls.push_back("StartPage"); }

void RecordingSpooler::EndPage() { calls.push_back("EndPage"); }

void RecordingSpooler::EndDoc() {
  calls.push_back("EndDoc");
  if (failAtEndDoc) RaiseEndDocRefused();
  documentStarted = false;
  ++completedDocuments;
}

void RecordingSpooler::ClosePrinter() {
  calls.push_back("Close");
  open = false;
}

void RecordingSpooler::Abandon() {
  calls.push_back("Abandon");
  ++abandoned;
  documentStarted = false;
  open = false;
}

void RecordingSpooler::WriteSlow(const char* data, std::int32_t count) {
  if (failAtWrite != 0 && static_cast<int>(writes.size()) + 1 == failAtWrite) RaiseWriteRefused();
  writes.emplace_back(data, static_cast<std::size_t>(count));
}

std::string RecordingSpooler::Bytes() const {
  std::string all;
  for (const auto& w : writes) all += w;
  return all;
}

void RecordingSpooler::Reset() {
  knownPrinters.clear();
  refuseDocument = failAtEndDoc = false;
  failAtWrite = 0;
  writes.clear();
  calls.clear();
  documentFormats.clear();
  printerName.clear();
  documentName.clear();
  jobTitle.clear();
  open = documentStarted = false;
  abandoned = completedDocuments = 0;
}

}  // namespace vorn::testing
