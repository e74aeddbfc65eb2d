#include "render/pdf_converter.h"

#include "engine/job/paper.h"

namespace vorn::render {

void PdfConverter::Begin(ConvertedOutput& output, const Paper& paper, const std::string& title) {
  Drop();
  writer_ = std::make_unique<PdfWriter>(
      [&output](const unsigned char* data, std::size_t size) {
        output.Put(reinterpret_cast<const char*>(data), size);
        return true;
      },
      title);
  interpreter_ = std::make_unique<PclInterpreter>(paper, writer_.get());
}

void PdfConverter::Convert(const char* data, std::size_t size) {
  interpreter_->Feed(reinterpret_cast<const unsigned char*>(data), size);
}

void PdfConverter::End() {
  interpreter_->Finish();
  writer_->Finish();
  Drop();
}

void PdfConverter::Drop() noexcept {
  interpreter_.reset();
  writer_.reset();
}

}  // namespace vorn::render
