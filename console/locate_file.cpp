#include "locate_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "program_location.h"

namespace vorn::console {
namespace {

namespace fs = std::filesystem;

// base/name, made absolute against the current directory and normalised
// without looking at the disk.
std::string FullPath(const std::string& base, const std::string& name,
                     const std::string& currentDirectory) {
  fs::path path = fs::path(currentDirectory) / base / name;
  std::string normal = path.lexically_normal().string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<std::string> SplitPath(const char* path) {
  std::vector<std::string> directories;
  if (path == nullptr) return directories;
  std::string rest = path;
  for (std::size_t colon; (colon = rest.find(':')) != std::string::npos;) {
    directories.push_back(rest.substr(0, colon));
    rest.erase(0, colon + 1);
  }
  directories.push_back(rest);
  return directories;
}

}  // namespace

SearchPlaces SearchPlaces::OfThisProcess() {
  SearchPlaces places;
  places.programDirectory = ProgramDirectory();
  std::error_code error;
  places.currentDirectory = fs::current_path(error).string();
  places.pathDirectories = SplitPath(std::getenv("PATH"));
  return places;
}

std::optional<std::string> LocateFile(const std::string& name, const SearchPlaces& places) {
  if (name.empty()) return std::nullopt;
  const std::string& cwd = places.currentDirectory;
  std::vector<std::string> bases;
  if (name.find('/') != std::string::npos) {
    bases.push_back(".");
  } else {
    if (!places.programDirectory.empty()) bases.push_back(places.programDirectory);
    bases.push_back(".");
    // An empty PATH entry stands for the current directory, as for the shell.
    for (const std::string& directory : places.pathDirectories)
      bases.push_back(directory.empty() ? "." : directory);
  }
  for (const std::string& base : bases) {
    std::string candidate = FullPath(base, name, cwd);
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace vorn::console
