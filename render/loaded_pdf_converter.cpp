#include "render/loaded_pdf_converter.h"

#include <dlfcn.h>

#include "engine/vorn_error.h"

namespace vorn::render {
namespace {

using NewConverter = JobConverter* (*)();

constexpr const char* kModule = VORN_PDF_MODULE;
constexpr const char* kEntry = "VornNewPdfConverter";

// Found along the program's run path, which the build sets to the module's
// folder. It stays loaded for the life of the process, like a linked
// library.
NewConverter LoadModule() {
  void* module = ::dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) RaiseException(std::string("Cannot load the PDF renderer: ") + ::dlerror());
  auto entry = reinterpret_cast<NewConverter>(::dlsym(module, kEntry));
  if (entry == nullptr)
    RaiseException(std::string("Cannot load the PDF renderer: ") + kModule + " has no " + kEntry);
  return entry;
}

}  // namespace

JobConverter& LoadedPdfConverter::Loaded() {
  if (!converter_) {
    // A failed load is tried again at the next listing.
    static const NewConverter newConverter = LoadModule();
    converter_.reset(newConverter());
  }
  return *converter_;
}

std::string LoadedPdfConverter::MediaType() { return Loaded().MediaType(); }

void LoadedPdfConverter::Begin(ConvertedOutput& output, const std::string& paper,
                               const std::string& title) {
  Loaded().Begin(output, paper, title);
}

void LoadedPdfConverter::Convert(const char* data, std::size_t size) {
  converter_->Convert(data, size);
}

void LoadedPdfConverter::End() { converter_->End(); }

void LoadedPdfConverter::Drop() noexcept {
  if (converter_) converter_->Drop();
}

}  // namespace vorn::render
