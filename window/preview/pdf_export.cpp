#include "window/preview/pdf_export.h"

#include "engine/base/interruption.h"
#include "engine/job/file_spooler.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "render/pdf_writer.h"

namespace vorn {
namespace {

// Ends the export's job when it is cancelled.
struct Cancelled {};

}  // namespace

PdfExport::PdfExport(std::shared_ptr<ListingIndex> index, std::string path,
                     std::function<void()> onProgress)
    : index_(std::move(index)), path_(std::move(path)), onProgress_(std::move(onProgress)) {
  thread_ = std::thread([this] { Run(); });
}

PdfExport::~PdfExport() {
  if (!Current().finished) {
    cancelled_ = true;
    // The export may be waiting for the index's next page.
    index_->Stop();
  }
  thread_.join();
}

PdfExport::Progress PdfExport::Current() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

void PdfExport::Run() {
  // Signals go to the window's thread; the job here holds them off until
  // its file is cleaned up.
  BlockInterruptionInThisThread();
  std::exception_ptr error;
  try {
    Write();
  } catch (const Cancelled&) {
    return;
  } catch (...) {
    error = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    progress_.finished = true;
    progress_.error = error;
  }
  if (onProgress_) onProgress_();
}

// A print job to the file, as the console program's output file is one.
void PdfExport::Write() {
  FileSpooler spooler;
  UPrnRaw::StartJob(spooler, path_, kDocumentName);
  try {
    render::PdfWriter writer([](const unsigned char* data, std::size_t size) {
      UPrnRaw::WriteData(reinterpret_cast<const char*>(data), static_cast<std::int32_t>(size));
      return true;
    });
    for (std::size_t page = 0; index_->WaitForPage(page) == ListingIndex::Wait::kReady; ++page) {
      if (cancelled_) throw Cancelled();
      writer.Page(index_->Page(page));
      {
        std::lock_guard lock(mutex_);
        progress_.pagesWritten = page + 1;
      }
      if (onProgress_) onProgress_();
    }
    const ListingIndex::Progress listing = index_->Current();
    if (listing.error) std::rethrow_exception(listing.error);
    if (cancelled_ || !listing.finished) throw Cancelled();
    writer.Finish();
    UPrnRaw::EndPage();
    UPrnRaw::EndJob();
  } catch (...) {
    UPrnRaw::AbandonJob();
    throw;
  }
}

}  // namespace vorn
