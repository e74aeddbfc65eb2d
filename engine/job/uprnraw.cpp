#include "engine/job/uprnraw.h"

#include "engine/base/interruption.h"
#include "engine/base/vorn_error.h"

namespace vorn::UPrnRaw {

using detail::printerHandle;

namespace {

// Ends the hold on interruption when a way out of the job ends, however it
// ends: after the clean-up, so a signal that came meanwhile finds nothing
// left behind.
class InterruptionRelease {
 public:
  InterruptionRelease() = default;
  ~InterruptionRelease() {
    if (armed_) ReleaseInterruption();
  }
  InterruptionRelease(const InterruptionRelease&) = delete;
  InterruptionRelease& operator=(const InterruptionRelease&) = delete;

  // The job is open: its end releases instead.
  void Dismiss() { armed_ = false; }

 private:
  bool armed_ = true;
};

}  // namespace

void detail::RaiseNoJob() { RaiseException("no print job @ WriteData"); }

void StartJob(Spooler& spooler, const std::string& printerName, const std::string& documentName,
              const std::string& jobTitle) {
  if (printerHandle != nullptr) RaiseException("StartJob already called @ StartJob");
  // The spooler may have created a file or a job by the time a signal
  // comes, so the signal waits for the clean-up from here on.
  HoldInterruption();
  InterruptionRelease release;
  if (!spooler.OpenPrinter(printerName))
    RaiseException("OpenPrinter()=False @ StartJob with PrinterName:'" + printerName + "'");
  // A document the spooler refuses must not pass as a started job: the
  // printer is released and the unit stays Idle.
  try {
    spooler.StartDoc(documentName, jobTitle.empty() ? documentName : jobTitle);
  } catch (...) {
    spooler.ClosePrinter();
    throw;
  }
  printerHandle = &spooler;
  release.Dismiss();
  spooler.StartPage();
}

void EndPage() {
  if (printerHandle != nullptr) printerHandle->EndPage();
}

void EndJob() {
  Spooler* handle = printerHandle;
  if (handle == nullptr) return;
  printerHandle = nullptr;
  InterruptionRelease release;
  handle->EndPage();
  // The spooler buffers, so a refusal of the data may show only here; it is
  // reported rather than passed off as a printed listing, and the refused
  // job is not left behind. A signal that came after the last write stops
  // the job before it is handed over.
  try {
    CheckInterruption();
    handle->EndDoc();
  } catch (...) {
    handle->Abandon();
    throw;
  }
  handle->ClosePrinter();
}

void AbandonJob() noexcept {
  Spooler* handle = printerHandle;
  if (handle == nullptr) return;
  printerHandle = nullptr;
  InterruptionRelease release;
  try {
    handle->Abandon();
  } catch (...) {
    // Nothing more can be done for a job that cannot even be cancelled.
  }
}

}  // namespace vorn::UPrnRaw

namespace vorn {

void RaiseStartDocRefused() { RaiseException("StartDocPrinter() API failed @ StartJob"); }

void RaiseStartDocRefused(const std::string& reason, std::source_location where) {
  std::string message = "StartDocPrinter() API failed @ StartJob";
  if (!reason.empty()) message += ": " + reason;
  RaiseException(message, where);
}

void RaiseWriteRefused() { RaiseException("WritePrinter() API failed @ WriteData"); }

void RaiseEndDocRefused() { RaiseException("EndDocPrinter() API failed @ EndJob"); }

}  // namespace vorn
