#include "cups/cups_spooler.h"

#include "cups/cups_job_options.h"
#include "cups/cups_queue_driver.h"
#include "engine/base/vorn_error.h"

namespace vorn {
CupsSpooler::CupsSpooler() = default;

CupsSpooler::~CupsSpooler() { Abandon(); }

// Looks the destination up on the print server. A name the server does not
// know is no printer (false); a server that cannot be reached is an error of
// its own, so the user learns why rather than that the printer is unknown.
bool CupsSpooler::OpenPrinter(const std::string& printerName) {
  Abandon();
  std::string failure;
  http_ = ConnectToPrintServer(failure);
  if (!http_) RaisePrinterError(failure);
  dest_ = GetNamedDestination(http_.get(), printerName);
  // A printer found on the network prints through a temporary queue.
  if (dest_ != nullptr && !HasServerQueue(http_.get(), *dest_)) dest_.reset();
  if (dest_ == nullptr && (LastRequestLostServer() || http_.TimedOut())) {
    const std::string message = http_.TimedOut()
                                    ? SilentServerMessage()
                                    : UnreachableServerMessage(Cups().cupsLastErrorString());
    Release();
    RaisePrinterError(message);
  }
  if (dest_ == nullptr) {
    Release();
    return false;
  }
  return true;
}

// Creates the job (named after the file, with the options lp would give it:
// cups_job_options.h) and starts its one document, raw or a PDF; a refusal at either
// step leaves no job behind. What the document is, and on which paper, is
// settled first: a failure there leaves nothing to cancel.
void CupsSpooler::StartDoc(const std::string& documentName, const std::string& jobTitle) {
  if (dest_ == nullptr || !http_ || jobId_ != 0) RaiseStartDocRefused();
  const bool pdf = SendsPdf();
  const std::string format = pdf ? Converter().MediaType() : CUPS_FORMAT_RAW;
  const std::optional<Paper>& requested = RequestedFormat().paper;
  const std::optional<Paper> queuePaper =
      pdf && !requested ? QueueDefaultPaper(http_, *dest_) : std::nullopt;
  // A PDF on a paper of the user's choice is to be printed on that paper:
  // a driverless queue would fit its pages onto its default.
  const std::string media = pdf && requested ? requested->keyword : "";
  JobOptions options(RequestedFormat(), pdf, media, *dest_);
  jobId_ = Cups().cupsCreateJob(http_.get(), dest_->name, JobName(jobTitle).c_str(),
                                options.Count(), options.Options());
  if (jobId_ == 0) {
    RaiseIfServerSilent();
    RaiseStartDocRefused(RefusalReason());
  }
  // The job holds exactly one document, so it is the last one.
  if (Cups().cupsStartDocument(http_.get(), dest_->name, jobId_, documentName.c_str(),
                               format.c_str(), 1) != HTTP_STATUS_CONTINUE) {
    const bool silent = http_.TimedOut();
    const std::string reason = RefusalReason();
    CancelJob();
    if (silent) RaisePrinterError(SilentServerMessage());
    RaiseStartDocRefused(reason);
  }
  documentOpen_ = true;
  pdfDocument_ = pdf;
  if (pdf)
    StartConverting(queuePaper, jobTitle);
  else
    StartBuffering();
}

// PCL only to a queue that takes it (cups_queue_driver.h). PCL asked for a
// queue that does not take it is refused before any job is made: its
// printer would print garbage, or nothing while CUPS says completed.
bool CupsSpooler::SendsPdf() {
  switch (RequestedFormat().sendAs) {
    case SendAs::kPdf:
      return true;
    case SendAs::kPcl:
      if (!QueueTakesPcl(http_, *dest_)) RaisePrinterError(PclRefusedMessage(dest_->name));
      return false;
    case SendAs::kAutomatic:
      break;
  }
  return !QueueTakesPcl(http_, *dest_);
}

// Why the server refused the request just made, as it put it; else what the
// queue says of itself (printer-state-message).
std::string CupsSpooler::RefusalReason() const {
  const char* reason = Cups().cupsLastErrorString();
  if (reason != nullptr && *reason != '\0') return reason;
  const char* state =
      Cups().cupsGetOption("printer-state-message", dest_->num_options, dest_->options);
  return state != nullptr ? state : "";
}

// A refusal during the document's end is the end's refusal.
void CupsSpooler::Send(const char* data, std::size_t size, SpoolerCall call) {
  if (Cups().cupsWriteRequestData(http_.get(), data, size) == HTTP_STATUS_CONTINUE) return;
  RaiseIfServerSilent();
  if (call == SpoolerCall::kEndJob) RaiseEndDocRefused();
  RaiseWriteRefused();
}

// Sends what is still buffered and ends the document; the job is then the
// server's to print, and no longer ours to cancel.
void CupsSpooler::EndDoc() {
  if (!documentOpen_) RaiseEndDocRefused();
  documentOpen_ = false;
  EndBuffering();
  if (Cups().cupsFinishDocument(http_.get(), dest_->name) >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
    RaiseIfServerSilent();
    RaiseEndDocRefused();
  }
  jobId_ = 0;
}

// A server that stopped answering is named as unreachable, with the true
// reason, rather than left to a bare "failed".
void CupsSpooler::RaiseIfServerSilent() const {
  if (http_.TimedOut()) RaisePrinterError(SilentServerMessage());
}

// A job whose document was not finished is cancelled rather than left
// half-sent in the queue.
void CupsSpooler::ClosePrinter() { Abandon(); }

void CupsSpooler::Abandon() {
  CancelJob();
  Release();
}

// Cancels the unfinished job, if any, over a connection of its own: the
// job's connection may be in the middle of a document that was never ended,
// and closing it first also stops the upload. The cancel is made after an
// interruption too (it is what the interruption asks for); its wait is
// bounded like every other.
void CupsSpooler::CancelJob() noexcept {
  StopBuffering();
  documentOpen_ = false;
  if (jobId_ == 0) return;
  int job = jobId_;
  jobId_ = 0;
  std::string queue = dest_ != nullptr ? dest_->name : "";
  http_.reset();
  std::string failure;
  PrintServerConnection http = ConnectToPrintServer(failure, AfterInterruption::kStillConnect);
  // Without a server to reach, nothing more can be done for the job.
  if (http) Cups().cupsCancelJob2(http.get(), queue.c_str(), job, 0);
}

void CupsSpooler::Release() noexcept {
  StopBuffering();
  documentOpen_ = false;
  http_.reset();
  dest_.reset();
}

}  // namespace vorn
