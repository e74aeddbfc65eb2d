// Print to file: the "/o:" parameter sends the listing to a file, byte for
// byte what the printer would get, instead of to a printer.
#pragma once

#include <optional>
#include <string>

#include "console/parameters.h"

namespace vorn::console {

// The value of the first "/o:" parameter, as given (it may be empty); none
// when the listing goes to a printer.
std::optional<std::string> OutputFile(const Parameters& parameters);

// Raises "Output file is the input file: PATH @ StartJob" when output names
// the same file (device and inode) as input: printing it would overwrite the
// file being read.
void RefuseOutputOverInput(const std::string& output, const std::string& input);

}  // namespace vorn::console
