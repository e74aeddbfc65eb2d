// The raw spooler on CUPS: a printer is a destination of the print server,
// and a document is a raw job (application/vnd.cups-raw), so the bytes reach
// the printer unchanged. A document sent as a PDF (asked for, or chosen for
// a queue that takes no PCL: see cups_queue_driver.h) is a job whose
// document is application/pdf, laid out on the queue's default paper.
//
// Writes are joined in a buffer and sent in large pieces, so a one-byte
// write costs no system call; the printer receives the same byte sequence.
// A job that is abandoned, or closed before its document was finished, is
// cancelled on the server: nothing half-sent is left in the queue. A server
// that stops answering raises EPrinter with the unreachable-server message,
// "timed out", after kPrintServerTimeout.
#pragma once

#include <cstddef>
#include <string>

#include "cups/cups_destination.h"
#include "cups/cups_server.h"
#include "engine/job/buffered_spooler.h"

namespace vorn {

class CupsSpooler final : public BufferedSpooler {
 public:
  CupsSpooler();
  ~CupsSpooler() override;

  // printerName is a destination as lpstat names it: "queue" or
  // "queue/instance". Raises EPrinter when the server cannot be reached.
  bool OpenPrinter(const std::string& printerName) override;
  void StartDoc(const std::string& documentName, const std::string& jobTitle) override;
  // A PDF job asks the server for the pages of the range.
  bool SelectsPages() const override { return pdfDocument_; }
  // CUPS has no spooler pages.
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override;
  void ClosePrinter() override;
  void Abandon() override;

 protected:
  void Send(const char* data, std::size_t size, SpoolerCall call) override;

 private:
  // Whether the document goes as a PDF; asks the server for the queue's
  // configuration unless a PDF was asked for. Raises EPrinter for PCL asked
  // for a queue that does not take it.
  bool SendsPdf();
  std::string RefusalReason() const;
  void RaiseIfServerSilent() const;
  void CancelJob() noexcept;
  void Release() noexcept;

  PrintServerConnection http_;
  DestinationPtr dest_;
  int jobId_ = 0;              // the job created and not yet finished; 0: none
  bool documentOpen_ = false;  // the document takes data
  bool pdfDocument_ = false;   // the last document started goes as a PDF
};

}  // namespace vorn
