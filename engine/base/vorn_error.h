// Errors of the listing engine and its platform layers.
//
// Every failure is an exception that carries a type name (as the console
// program's last-chance report prints it), a message, and a stable code of
// the place that raised it (the report's eight hexadecimal digits).
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

namespace vorn {

class VornError : public std::runtime_error {
 public:
  VornError(std::string typeName, const std::string& message,
            std::source_location where = std::source_location::current());

  const std::string& TypeName() const noexcept { return typeName_; }
  // A 32-bit code of the raising place (source file name and line), the same
  // in every build of the same source, so a maintainer can find the place.
  std::uint32_t Address() const noexcept { return address_; }

 private:
  std::string typeName_;
  std::uint32_t address_;
};

// The type names the console report shows.
inline constexpr const char* kException = "Exception";
inline constexpr const char* kEInOutError = "EInOutError";
inline constexpr const char* kEPrinter = "EPrinter";

[[noreturn]] void RaiseException(const std::string& message,
                                 std::source_location where = std::source_location::current());
[[noreturn]] void RaiseInOutError(const std::string& message,
                                  std::source_location where = std::source_location::current());
[[noreturn]] void RaisePrinterError(const std::string& message,
                                    std::source_location where = std::source_location::current());

// The system's reason for errno value err, as strerror words it.
std::string SystemReason(int err);

}  // namespace vorn
