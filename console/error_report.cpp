#include "console/error_report.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "console/console_lines.h"
#include "engine/base/vorn_error.h"

namespace vorn::console {
namespace {

struct ReportedError {
  std::string typeName;
  std::string message;
  std::uint32_t address = 0;
};

ReportedError Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const VornError& e) {
    return {e.TypeName(), e.what(), e.Address()};
  } catch (const std::bad_alloc&) {
    return {"EOutOfMemory", "Out of memory"};
  } catch (const std::exception& e) {
    return {kException, e.what()};
  } catch (...) {
    return {kException, "Unknown error"};
  }
}

std::string WithFullStop(std::string message) {
  if (message.empty() || message.back() != '.') message += '.';
  return message;
}

}  // namespace

void WriteErrorReport(std::ostream& out, const std::exception_ptr& error,
                      const std::string& moduleName) {
  out.flush();
  const ReportedError reported = Describe(error);
  char address[16];
  std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(reported.address));
  WriteLine(out, "Exception " + reported.typeName + " in module " + ForTerminal(moduleName) +
                     " at " + address + ".");
  WriteLine(out, ForTerminal(WithFullStop(reported.message)));
  WriteLine(out, "");
  out.flush();
}

}  // namespace vorn::console
