// ChooseFileName: the file name from the first "/f:" parameter, or typed at
// a prompt.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "parameters.h"

namespace vorn::console {

inline constexpr const char* kFilePrompt = "Enter filename: ";

// The value of the first "/f:" parameter, letter case kept (file names on
// this system are case-sensitive), even when it is empty. Without one, shows
// the prompt at once and takes the next line of in exactly as typed, without
// its line end; at the end of input the name is empty.
std::string ChooseFileName(const Parameters& parameters, std::ostream& out, std::istream& in);

}  // namespace vorn::console
