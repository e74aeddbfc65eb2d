#include "uprnraw.h"

#include "vorn_error.h"

namespace vorn::UPrnRaw {

using detail::printerHandle;

void detail::RaiseNoJob() { RaiseException("no print job @ WriteData"); }

void detail::RaiseWriteFailed() {
  RaiseException("WritePrinter() API failed @ WriteData");
}

void StartJob(Spooler& spooler, const std::string& printerName,
              const std::string& documentName) {
  if (printerHandle != nullptr)
    RaiseException("StartJob already called @ StartJob");
  if (!spooler.OpenPrinter(printerName))
    RaiseException("OpenPrinter()=False @ StartJob with PrinterName:'" +
                   printerName + "'");
  // A document the spooler refuses must not pass as a started job: the
  // printer is released and the unit stays Idle.
  bool started = false;
  try {
    started = spooler.StartDoc(documentName);
  } catch (...) {
    spooler.ClosePrinter();
    throw;
  }
  if (!started) {
    spooler.ClosePrinter();
    RaiseException("StartDocPrinter() API failed @ StartJob");
  }
  printerHandle = &spooler;
  spooler.StartPage();
}

void EndPage() {
  if (printerHandle != nullptr) printerHandle->EndPage();
}

void EndJob() {
  Spooler* handle = printerHandle;
  if (handle == nullptr) return;
  printerHandle = nullptr;
  handle->EndPage();
  // The spooler buffers, so a refusal of the data may show only here; it is
  // reported rather than passed off as a printed listing, and the refused
  // job is not left behind.
  bool finished = false;
  try {
    finished = handle->EndDoc();
  } catch (...) {
    handle->Abandon();
    throw;
  }
  if (!finished) {
    handle->Abandon();
    RaiseException("EndDocPrinter() API failed @ EndJob");
  }
  handle->ClosePrinter();
}

void AbandonJob() noexcept {
  Spooler* handle = printerHandle;
  if (handle == nullptr) return;
  printerHandle = nullptr;
  try {
    handle->Abandon();
  } catch (...) {
    // Nothing more can be done for a job that cannot even be cancelled.
  }
}

}  // namespace vorn::UPrnRaw
