#include "cups/cups_library.h"

#include <dlfcn.h>

#include <string>

#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

constexpr const char* kLibraryName = "libcups.so.2";

CupsLibrary Load() {
  void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    RaisePrinterError(std::string("Cannot load the CUPS library: ") + ::dlerror());
  CupsLibrary library{};
#define VORN_CUPS_RESOLVE(name)                                                      \
  library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));        \
  if (library.name == nullptr)                                                       \
    RaisePrinterError(std::string("Cannot load the CUPS library: ") + kLibraryName + \
                      " has no " #name);
  VORN_CUPS_FUNCTIONS(VORN_CUPS_RESOLVE)
#undef VORN_CUPS_RESOLVE
  return library;
}

}  // namespace

const CupsLibrary& Cups() {
  // The handle stays open for the life of the process, like a linked library.
  static const CupsLibrary library = Load();
  return library;
}

}  // namespace vorn
