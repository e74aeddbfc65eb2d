// LocateFile: finds the file to print the way the system's file search
// does: a name with a "/" is a path from the current directory; any other
// name is looked for in the program's directory, the current directory and
// each directory of PATH, in that order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn::console {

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
