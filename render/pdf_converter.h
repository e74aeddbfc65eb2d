// The renderer as a job converter: the engine's PCL goes in as it leaves
// the spooler, through the PCL interpreter and the PDF writer, and the PDF
// goes out to the destination page by page.
#pragma once

#include <memory>
#include <string>

#include "engine/job/job_converter.h"
#include "render/pcl_interpreter.h"
#include "render/pdf_writer.h"

namespace vorn::render {

class PdfConverter final : public JobConverter {
 public:
  std::string MediaType() override { return "application/pdf"; }
  // Lays the pages out on the paper of that name, else on the system's.
  void Begin(ConvertedOutput& output, const Paper& paper, const std::string& title) override;
  void Convert(const char* data, std::size_t size) override;
  void End() override;
  void Drop() noexcept override;

 private:
  // The writer first: the interpreter hands it pages.
  std::unique_ptr<PdfWriter> writer_;
  std::unique_ptr<PclInterpreter> interpreter_;
};

}  // namespace vorn::render
