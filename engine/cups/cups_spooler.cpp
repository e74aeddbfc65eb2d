#include "cups_spooler.h"

#include "vorn_error.h"

namespace vorn {

CupsSpooler::CupsSpooler() { SetBuffer(nullptr, nullptr); }

CupsSpooler::~CupsSpooler() { Abandon(); }

bool CupsSpooler::OpenPrinter(const std::string& printerName) {
  Abandon();
  std::string failure;
  http_ = ConnectToPrintServer(failure);
  if (!http_) RaisePrinterError(failure);
  std::string queue = printerName;
  std::string instance;
  if (auto slash = queue.find('/'); slash != std::string::npos) {
    instance = queue.substr(slash + 1);
    queue.resize(slash);
  }
  dest_ = cupsGetNamedDest(http_.get(), queue.c_str(),
                           instance.empty() ? nullptr : instance.c_str());
  if (dest_ == nullptr && LastRequestLostServer()) {
    std::string reason = cupsLastErrorString();
    Release();
    RaisePrinterError(UnreachableServerMessage(reason));
  }
  if (dest_ == nullptr || !IsServerQueue(*dest_)) {
    Release();
    return false;
  }
  return true;
}

bool CupsSpooler::StartDoc(const std::string& documentName) {
  if (dest_ == nullptr || jobId_ != 0) return false;
  jobId_ = cupsCreateJob(http_.get(), dest_->name, documentName.c_str(), 0, nullptr);
  if (jobId_ == 0) return false;
  // The job holds exactly one document, so it is the last one.
  if (cupsStartDocument(http_.get(), dest_->name, jobId_, documentName.c_str(),
                        CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
    CancelJob();
    return false;
  }
  documentOpen_ = true;
  SetBuffer(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

bool CupsSpooler::Send(const char* data, std::size_t size) {
  return cupsWriteRequestData(http_.get(), data, size) == HTTP_STATUS_CONTINUE;
}

bool CupsSpooler::Flush() {
  bool sent = BufferedBytes() == 0 || Send(BufferBegin(), BufferedBytes());
  DiscardBuffered();
  return sent;
}

bool CupsSpooler::WriteSlow(const char* data, std::int32_t count) {
  if (!documentOpen_ || count < 0) return false;
  if (count == 0) return true;
  if (!Flush()) return false;
  auto size = static_cast<std::size_t>(count);
  // A piece smaller than the buffer waits there for more; a larger one
  // gains nothing from a copy.
  if (size < buffer_.size()) return Write(data, count);
  return Send(data, size);
}

bool CupsSpooler::EndDoc() {
  if (!documentOpen_) return false;
  documentOpen_ = false;
  bool sent = Flush();
  SetBuffer(nullptr, nullptr);
  if (!sent) return false;
  if (cupsFinishDocument(http_.get(), dest_->name) >= IPP_STATUS_REDIRECTION_OTHER_SITE)
    return false;
  jobId_ = 0;
  return true;
}

void CupsSpooler::ClosePrinter() { Abandon(); }

void CupsSpooler::Abandon() {
  CancelJob();
  Release();
}

// Cancels the unfinished job, if any, over a connection of its own: the
// job's connection may be in the middle of a document that was never ended,
// and closing it first also stops the upload.
void CupsSpooler::CancelJob() noexcept {
  SetBuffer(nullptr, nullptr);
  documentOpen_ = false;
  if (jobId_ == 0) return;
  int job = jobId_;
  jobId_ = 0;
  std::string queue = dest_ != nullptr ? dest_->name : "";
  http_.reset();
  std::string failure;
  HttpConnection http = ConnectToPrintServer(failure);
  // Without a server to reach, nothing more can be done for the job.
  if (http) cupsCancelJob2(http.get(), queue.c_str(), job, 0);
}

void CupsSpooler::Release() noexcept {
  SetBuffer(nullptr, nullptr);
  documentOpen_ = false;
  http_.reset();
  if (dest_ != nullptr) cupsFreeDests(1, dest_);
  dest_ = nullptr;
}

}  // namespace vorn
