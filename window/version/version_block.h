// The program's version block: a VS_VERSIONINFO structure as a Windows
// program carries it in its version resource (fixed file information, one
// string table, one translation), and the names of the ELF section that
// holds it in the program file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// The section of the program file that holds the block.
inline constexpr const char* kVersionSection = ".vs_version_info";

struct VersionBlockContents {
  std::array<std::uint16_t, 4> fileVersion{};  // a.b.c.d
  std::array<std::uint16_t, 4> productVersion{};
  std::uint16_t language = 0x0409;                           // U.S. English
  std::uint16_t codePage = 0x04E4;                           // Windows Latin 1
  bool translation = true;                                   // false: no VarFileInfo at all
  std::vector<std::pair<std::string, std::string>> strings;  // key, UTF-8 value
};

// The block's bytes, little-endian, keys and strings in UTF-16.
std::string BuildVersionBlock(const VersionBlockContents& contents);

// "a.b.c.d" (missing parts are 0); nothing when a part is not a number that
// fits 16 bits.
std::optional<std::array<std::uint16_t, 4>> ParseVersion(std::string_view text);

}  // namespace vorn
