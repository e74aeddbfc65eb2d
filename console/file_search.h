// The file to print: its name from the first "/f:" parameter or typed at a
// prompt, then found the way the system's file search does: a name with a
// "/" is a path from the current directory; any other name is looked for in
// the program's directory, the current directory and each directory of
// PATH, in that order.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
std::string ChooseFileName(const Switches& switches, std::ostream& out, std::istream& in);

// The running program's file name without its directory, from
// /proc/self/exe, as the error report names the module; "VornPrint" when it
// cannot be read.
std::string ProgramFileName();

struct SearchPlaces {
  std::string programDirectory;  // empty when it cannot be told
  // As getcwd gives it: absolute and without symbolic links; empty when it
  // cannot be told. A name through it that is too long for the system is
  // reached through /proc/self/cwd instead, the process's own.
  std::string currentDirectory;
  std::vector<std::string> pathDirectories;  // PATH's entries in order

  // The places of this process: /proc/self/exe, getcwd and PATH.
  static SearchPlaces OfThisProcess();
};

// The absolute path of the first regular file of that name, spelled so that
// the system finds that same file under it; none when there is no such file.
// Directories, FIFOs and devices of the name are passed over, and so is a
// name that ends in "/", "/." or "/..", which the system takes as a
// directory.
//
// The path drops "." and doubled slashes, and drops ".." together with the
// component before it only where that component is a directory and not a
// symbolic link: after a link the system's ".." leaves the link's target, so
// there ".." stays. Links are kept as named.
//
// A file in or below the current directory whose absolute path is too long
// for the system to open (a current directory deeper than PATH_MAX) is named
// through /proc/self/cwd, the one absolute name of it that the system opens.
std::optional<std::string> LocateFile(const std::string& name, const SearchPlaces& places);

}  // namespace vorn::console
