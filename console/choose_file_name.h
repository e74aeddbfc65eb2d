// ChooseFileName: the file name from the first "/f:" parameter, or typed at
// a prompt.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "console/parameters.h"

namespace vorn::console {

inline constexpr const char* kFilePrompt = "Enter filename: ";

// The most of a typed line that is read. Far longer than any path the
// system can look up (PATH_MAX is 4096), so a name cut here is simply not
// found; and input without line ends (/dev/zero) cannot fill the memory.
inline constexpr std::size_t kTypedNameLimit = 64 * 1024;

// The value of the first "/f:" parameter, letter case kept (file names on
// this system are case-sensitive), even when it is empty. Without one, shows
// the prompt at once and takes the next line of in as typed, without its
// line end, up to its first NUL byte and at most kTypedNameLimit bytes of
// it; at the end of input the name is empty.
std::string ChooseFileName(const Parameters& parameters, std::ostream& out, std::istream& in);

}  // namespace vorn::console
