// The version calls: the program file's version block, found in its ELF
// section, and the queries a Windows program puts to VerQueryValueA ("\",
// "\VarFileInfo\Translation", "\StringFileInfo\<lang><cp>\<Key>").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Where the version calls look for fileName: a name without a folder in
// the program's own folder when it is there, else in the current directory.
std::string VersionFileLocation(const std::string& fileName);

// The size of the named file's version block; 0 when the file cannot be
// read or holds none.
std::uint32_t GetFileVersionInfoSize(const std::string& fileName);

// Reads the block (size bytes, as GetFileVersionInfoSize gave) into block;
// false when it cannot be read.
bool GetFileVersionInfo(const std::string& fileName, std::uint32_t size, std::string& block);

// The value at subBlock: the bytes of a binary value, or a string value as
// 8-bit text (UTF-8) without its terminating zero. Keys match without
// regard to ASCII letter case. Nothing when the block has no such value.
std::optional<std::string> VerQueryValue(std::string_view block, std::string_view subBlock);

}  // namespace vorn
