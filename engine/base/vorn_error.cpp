#include "engine/base/vorn_error.h"

#include <cstring>
#include <string_view>

namespace vorn {
namespace {

// FNV-1a over the file's base name and the line number: independent of the
// build directory, so the same source gives the same code everywhere.
std::uint32_t PlaceCode(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : file) mix(static_cast<unsigned char>(c));
  for (std::uint32_t line = where.line(); line != 0; line >>= 8)
    mix(static_cast<unsigned char>(line & 0xFF));
  return hash;
}

}  // namespace

VornError::VornError(std::string typeName, const std::string& message, std::source_location where)
    : std::runtime_error(message), typeName_(std::move(typeName)), address_(PlaceCode(where)) {}

void RaiseException(const std::string& message, std::source_location where) {
  throw VornError(kException, message, where);
}

void RaiseInOutError(const std::string& message, std::source_location where) {
  throw VornError(kEInOutError, message, where);
}

void RaisePrinterError(const std::string& message, std::source_location where) {
  throw VornError(kEPrinter, message, where);
}

std::string SystemReason(int err) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling buffer.
  const char* text = strerror_r(err, buffer, sizeof buffer);
  return text;
}

}  // namespace vorn
