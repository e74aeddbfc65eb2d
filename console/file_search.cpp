#include "console/file_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vorn::console {
namespace {

// One line without its line end (LF, or CR LF as a Windows-made file or
// terminal sends it), at most kTypedNameLimit bytes of it: the rest of a
// longer line stays unread.
std::string ReadLine(std::istream& in) {
  std::string line;
  for (char c; line.size() < kTypedNameLimit && in.get(c) && c != '\n';) line += c;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The running program's file; empty when it cannot be read.
std::filesystem::path ProgramFile() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

// Where the kernel lets a process reach its current directory by an
// absolute name of fixed length, however deep the directory lies.
constexpr const char* kCurrentDirectoryLink = "/proc/self/cwd";

// The parts of a path between its slashes, empty ones included.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(path.substr(start, slash - start));
  parts.push_back(path.substr(start));
  return parts;
}

// A name that ends in "/", "/." or "/.." names a directory for the system,
// whatever its last real component is.
bool NamesADirectory(const std::string& name) {
  const std::string last = name.substr(name.rfind('/') + 1);
  return last.empty() || last == "." || last == "..";
}

bool IsDirectoryNotLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A path written down component by component from a root, so that the
// system finds under the text what it would find walking the components.
class Spelling {
 public:
  // root: "" for "/", else an absolute directory name without a final slash,
  // whose ".." the system takes to its parent.
  explicit Spelling(std::string root) : root_(std::move(root)) {}

  // Components known to be directories and not links, such as getcwd's:
  // a ".." after them needs no look at the disk (which may refuse a path
  // that long).
  void AddDirectories(const std::vector<std::string>& components) {
    for (const std::string& component : components)
      if (!component.empty()) parts_.push_back(component);
    known_ = parts_.size();
  }

  void Add(const std::string& component) {
    if (component.empty() || component == ".") return;
    if (component == "..") {
      if (parts_.empty() && root_.empty()) return;  // "/.." is "/"
      if (!parts_.empty() && parts_.back() != ".." &&
          (parts_.size() <= known_ || IsDirectoryNotLink(Text()))) {
        parts_.pop_back();
        known_ = std::min(known_, parts_.size());
        return;
      }
    }
    parts_.push_back(component);
  }

  std::string Text() const {
    std::string text = root_;
    for (const std::string& part : parts_) text += "/" + part;
    return text.empty() ? "/" : text;
  }

 private:
  std::string root_;
  std::vector<std::string> parts_;
  std::size_t known_ = 0;  // leading parts known to be directories, not links
};

std::string Spelled(const std::string& root, const std::vector<std::string>& directories,
                    const std::string& path) {
  Spelling spelling(root);
  spelling.AddDirectories(directories);
  for (const std::string& component : Components(path)) spelling.Add(component);
  return spelling.Text();
}

std::optional<std::string> RegularFile(const std::string& path) {
  if (IsRegularFile(path)) return path;
  return std::nullopt;
}

// The regular file at path, a relative path taken from the current
// directory, under the absolute name the system finds it by: the full path
// where the system can open that, otherwise the name through the current
// directory's link.
std::optional<std::string> FileAt(const std::string& path, const std::string& currentDirectory) {
  if (path.front() == '/') return RegularFile(Spelled("", {}, path));
  if (!currentDirectory.empty()) {
    const std::string full = Spelled("", Components(currentDirectory), path);
    if (full.size() < PATH_MAX) return RegularFile(full);
  }
  return RegularFile(Spelled(kCurrentDirectoryLink, {}, path));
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

std::string ChooseFileName(const Switches& switches, std::ostream& out, std::istream& in) {
  if (switches.fileName) return *switches.fileName;
  out << kFilePrompt << std::flush;
  std::string typed = ReadLine(in);
  // The system takes a name up to its first NUL; so does every message.
  return typed.substr(0, typed.find('\0'));
}

std::string ProgramFileName() {
  std::string name = ProgramFile().filename().string();
  return name.empty() ? "VornPrint" : name;
}

SearchPlaces SearchPlaces::OfThisProcess() {
  SearchPlaces places;
  places.programDirectory = ProgramFile().parent_path().string();
  std::error_code error;
  places.currentDirectory = std::filesystem::current_path(error).string();
  places.pathDirectories = SplitPath(std::getenv("PATH"));
  return places;
}

std::optional<std::string> LocateFile(const std::string& name, const SearchPlaces& places) {
  if (name.empty() || NamesADirectory(name)) return std::nullopt;
  if (name.find('/') != std::string::npos) return FileAt(name, places.currentDirectory);
  std::vector<std::string> directories;
  if (!places.programDirectory.empty()) directories.push_back(places.programDirectory);
  directories.push_back(".");
  // An empty PATH entry stands for the current directory, as for the shell.
  for (const std::string& directory : places.pathDirectories)
    directories.push_back(directory.empty() ? "." : directory);
  for (const std::string& directory : directories)
    if (auto found = FileAt(directory + "/" + name, places.currentDirectory)) return found;
  return std::nullopt;
}

}  // namespace vorn::console
