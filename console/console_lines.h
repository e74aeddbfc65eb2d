// Lines on standard output: every line of the program ends with CR LF.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vorn::console {

inline constexpr std::string_view kLineEnd = "\r\n";

inline void WriteLine(std::ostream& out, std::string_view text) { out << text << kLineEnd; }

// Text from files and print servers (file names, paths, printer names,
// error messages that quote them) as the terminal is to show it: control
// characters (bytes below 32, and 127) as "?", so that a name can neither
// move the cursor, set the window title nor forge a line. Every other byte
// stays as it is.
inline std::string ForTerminal(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

}  // namespace vorn::console
