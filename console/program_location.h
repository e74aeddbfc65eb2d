// Where the running program's file lies, from /proc/self/exe.
#pragma once

#include <string>

namespace vorn::console {

// The directory of the program's file; empty when it cannot be read.
std::string ProgramDirectory();

// The program's file name without its directory, as the error report names
// the module; "VornPrint" when it cannot be read.
std::string ProgramFileName();

}  // namespace vorn::console
