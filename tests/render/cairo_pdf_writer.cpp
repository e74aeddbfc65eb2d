#include "tests/render/cairo_pdf_writer.h"

#include <cairo-pdf.h>
#include <malloc.h>

#include <cstring>
#include <string>

#include "engine/base/vorn_error.h"

namespace vorn::render::testing {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr double kLetterWidth = 612, kLetterHeight = 792;
// cairo takes and frees some hundreds of kilobytes for every page (its
// recording of the page, zlib's state for the page's stream). Handed back
// to the system at each free, they cost a third of the run in the kernel;
// kept up to this much, they are reused.
constexpr int kKeptFreeMemory = 64 * 1024 * 1024;

}  // namespace

CairoPdfWriter::CairoPdfWriter(WriteFunction write, const std::string& title)
    : write_(std::move(write)) {
  mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
  buffer_.reserve(kBufferSize);
  surface_ = cairo_pdf_surface_create_for_stream(WriteCallback, this, kLetterWidth, kLetterHeight);
  // cairo would write the time of the run.
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, nullptr);
  if (!title.empty())
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cr_ = cairo_create(surface_);
  CheckStatus();
}

CairoPdfWriter::~CairoPdfWriter() {
  cairo_destroy(cr_);
  // Finishing here would write the rest of an abandoned document.
  if (surface_ != nullptr) {
    refused_ = true;
    cairo_surface_destroy(surface_);
  }
}

cairo_status_t CairoPdfWriter::WriteCallback(void* closure, const unsigned char* data,
                                             unsigned int size) {
  auto* self = static_cast<CairoPdfWriter*>(closure);
  if (self->refused_) return CAIRO_STATUS_WRITE_ERROR;
  if (self->buffer_.size() + size > kBufferSize && !self->Flush()) return CAIRO_STATUS_WRITE_ERROR;
  if (size >= kBufferSize) {
    try {
      self->refused_ = !self->write_(data, size);
    } catch (...) {
      self->writeError_ = std::current_exception();
      self->refused_ = true;
    }
    return self->refused_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
  }
  self->buffer_.insert(self->buffer_.end(), data, data + size);
  return CAIRO_STATUS_SUCCESS;
}

bool CairoPdfWriter::Flush() {
  if (refused_) return false;
  if (buffer_.empty()) return true;
  try {
    refused_ = !write_(buffer_.data(), buffer_.size());
  } catch (...) {
    writeError_ = std::current_exception();
    refused_ = true;
  }
  buffer_.clear();
  return !refused_;
}

void CairoPdfWriter::CheckStatus() {
  if (writeError_) std::rethrow_exception(writeError_);
  const cairo_status_t status = cairo_surface_status(surface_);
  if (refused_ || status == CAIRO_STATUS_WRITE_ERROR) RaiseInOutError("Cannot write the PDF");
  if (status != CAIRO_STATUS_SUCCESS)
    RaiseException(std::string("Cannot make the PDF: ") + cairo_status_to_string(status));
}

void CairoPdfWriter::Page(const PageContent& page) {
  cairo_pdf_surface_set_size(surface_, page.widthPoints, page.heightPoints);
  painter_.Paint(cr_, page);
  cairo_show_page(cr_);
  ++pages_;
  CheckStatus();
}

void CairoPdfWriter::Finish() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  Flush();
  CheckStatus();
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

}  // namespace vorn::render::testing
