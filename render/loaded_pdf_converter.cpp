#include "render/loaded_pdf_converter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/vorn_error.h"

namespace vorn::render {
namespace {

using NewConverter = JobConverter* (*)();

constexpr const char* kModule = VORN_PDF_MODULE;  // from the program's folder
constexpr const char* kEntry = "VornNewPdfConverter";

// Why the file at path cannot be what the loader maps, or empty. The loader
// maps the segments that the program headers name; a segment beyond the
// file's end (a file cut short) would be mapped anyway and end the program
// with SIGBUS on its first touch, so the headers are checked against the
// file's size first.
std::string MappingFault(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};  // the loader says why
  struct stat info;
  ElfW(Ehdr) header;
  std::string fault;
  if (::fstat(fd, &info) != 0 ||
      ::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
    fault = "file too short";
  } else if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
             header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)) {
    // Not this system's shared object at all: the loader says why.
  } else {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t headersEnd =
        std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || headersEnd > size) fault = "file too short";
    for (unsigned i = 0; fault.empty() && i < header.e_phnum; ++i) {
      ElfW(Phdr) segment;
      const auto at = static_cast<off_t>(header.e_phoff + i * sizeof segment);
      if (::pread(fd, &segment, sizeof segment, at) != static_cast<ssize_t>(sizeof segment) ||
          std::uint64_t{segment.p_offset} + segment.p_filesz > size)
        fault = "file too short";
    }
  }
  ::close(fd);
  return fault;
}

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
  if (const std::string fault = MappingFault(path); !fault.empty())
    RaiseException("Cannot load the PDF renderer: " + path + ": " + fault);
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
