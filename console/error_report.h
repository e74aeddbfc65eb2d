// The last-chance error report: every error that ends a run is shown on
// standard output in one fixed form, and the run ends with status 1.
#pragma once

#include <exception>
#include <ostream>
#include <string>

namespace vorn::console {

// Flushes out, then writes "Exception TYPE in module MODULE at XXXXXXXX."
// and the error's message with a full stop, then an empty line. The eight
// hexadecimal digits are the code of the place that raised the error (see
// VornError::Address); an error from outside the system has no such place
// and shows 00000000.
void WriteErrorReport(std::ostream& out, const std::exception_ptr& error,
                      const std::string& moduleName);

}  // namespace vorn::console
