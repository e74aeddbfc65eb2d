// The PDF renderer as the programs plug it in: a converter that loads the
// renderer's module (pdf_module.cpp) when a listing is first sent as a PDF.
// Loading cairo and the libraries it depends on takes longer than listing a
// small file as PCL, so a run that sends only PCL never loads them.
#pragma once

#include <memory>
#include <string>

#include "engine/job/job_converter.h"

namespace vorn::render {

class LoadedPdfConverter final : public JobConverter {
 public:
  // These two load the module when it is not loaded yet; they raise an
  // Exception that says why when it cannot be.
  std::string MediaType() override;
  void Begin(ConvertedOutput& output, const Paper& paper, const std::string& title) override;

  void Convert(const char* data, std::size_t size) override;
  void End() override;
  void Drop() noexcept override;

 private:
  JobConverter& Loaded();

  std::unique_ptr<JobConverter> converter_;  // the module's
};

}  // namespace vorn::render
