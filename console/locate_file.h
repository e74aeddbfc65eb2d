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
  std::string currentDirectory;
  std::vector<std::string> pathDirectories;  // PATH's entries in order

  // The places of this process: /proc/self/exe, getcwd and PATH.
  static SearchPlaces OfThisProcess();
};

// The absolute, lexically normalised path of the first regular file of that
// name (symbolic links kept as named); none when there is no such file.
// Directories, FIFOs and devices of the name are passed over.
std::optional<std::string> LocateFile(const std::string& name, const SearchPlaces& places);

}  // namespace vorn::console
