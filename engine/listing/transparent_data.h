// Bytes of outside text that a PCL printer would act on, sent so that it
// prints them instead.
//
// PCL's transparent print data command, ESC "&p1X" followed by one byte,
// makes the printer print that byte as its symbol set's character (a space
// where the set has none) rather than take it as a command: a file or a file
// name can then hold ESC, SO or SI without driving the printer.
#pragma once

#include <array>

namespace vorn {

// The command and the byte it carries, as one write.
using TransparentByte = std::array<char, 6>;

constexpr TransparentByte MakeTransparentByte(char byte) {
  return {'\x1b', '&', 'p', '1', 'X', byte};
}

}  // namespace vorn
