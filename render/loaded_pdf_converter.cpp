#include "render/loaded_pdf_converter.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/vorn_error.h"

namespace vorn::render {
namespace {

using NewConverter = JobConverter* (*)();

constexpr const char* kModule = VORN_PDF_MODULE;  // from the program's folder
constexpr const char* kEntry = "VornNewPdfConverter";

// The module lies where the build tree and the installation both put it,
// relative to the program's own file. Its full path is made from that
// file, never searched for: a search would also take LD_LIBRARY_PATH, and
// under a sanitizer it starts from the sanitizer's library, which knows no
// run path. It stays loaded for the life of the process, like a linked
// library.
NewConverter LoadModule() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    RaiseException("Cannot load the PDF renderer: the program's own file: " + error.message());
  const std::string path = (program.parent_path() / kModule).lexically_normal().string();
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    RaiseException(std::string("Cannot load the PDF renderer: ") + ::dlerror());
  auto entry = reinterpret_cast<NewConverter>(::dlsym(module, kEntry));
  if (entry == nullptr)
    RaiseException("Cannot load the PDF renderer: " + path + " has no " + kEntry);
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

void LoadedPdfConverter::Begin(ConvertedOutput& output, const Paper& paper,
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
