// Lines on standard output: every line of the program ends with CR LF.
#pragma once

#include <ostream>
#include <string_view>

namespace vorn::console {

inline constexpr std::string_view kLineEnd = "\r\n";

inline void WriteLine(std::ostream& out, std::string_view text) { out << text << kLineEnd; }

}  // namespace vorn::console
