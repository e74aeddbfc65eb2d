#include "engine/job/output_place.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <deque>

#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

constexpr int kLook = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// Puts the components of path in front of rest. A path that ends in "/"
// ends in ".", so that its last component must be a folder.
void PrependComponents(const std::string& path, std::deque<std::string>& rest) {
  std::deque<std::string> components;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) components.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (!path.empty() && path.back() == '/') components.push_back(".");
  rest.insert(rest.begin(), components.begin(), components.end());
}

// folder + "/" + name as the user would write it; "" stands for ".".
std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The folder above folder, as text. Every component of folder is a real
// folder (links are replaced by what they hold), so dropping the last one
// is what ".." does; only ".." itself, at the start of a relative path, adds.
std::string Parent(const std::string& folder) {
  if (folder == "/") return folder;
  auto slash = folder.find_last_of('/');
  std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
  if (folder.empty() || last == "..") return Joined(folder, "..");
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string ReadLink(int link, const std::string& path) {
  char target[PATH_MAX];
  ssize_t size = ::readlinkat(link, "", target, sizeof target);
  if (size < 0) RaiseCannotCreate(path, SystemReason(errno));
  // An empty link leads nowhere, as the kernel says.
  if (size == 0) RaiseCannotCreate(path, SystemReason(ENOENT));
  return std::string(target, static_cast<std::size_t>(size));
}

// The root for an absolute path, the current folder for a relative one.
FileDescriptor StartingFolder(bool absolute, const std::string& path) {
  FileDescriptor folder(::open(absolute ? "/" : ".", kLook | O_DIRECTORY));
  if (!folder.IsOpen()) RaiseCannotCreate(path, SystemReason(errno));
  return folder;
}

bool IsFolder(int folder, const char* path) {
  struct stat named, info;
  return ::stat(path, &named) == 0 && ::fstat(folder, &info) == 0 && named.st_dev == info.st_dev &&
         named.st_ino == info.st_ino;
}

// True when folder, on /proc, is this process's descriptor folder: its
// entries are the program's open descriptors, whose links name files only as
// text (a pipe, a deleted file, a file opened to append).
bool IsOwnDescriptorFolder(int folder) {
  return IsFolder(folder, "/proc/self/fd") || IsFolder(folder, "/proc/thread-self/fd");
}

// The kernel's own file systems: /proc, /sys and those mounted below /sys.
// Their files are the kernel's settings and switches, whose content is a
// command; the file system is what makes them so, whatever path leads there
// (links, bind mounts, "..").
bool IsKernelFileSystem(std::uint32_t type) {
  switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// The descriptor number a name in a descriptor folder stands for; -1 for a
// name that is not a number an int holds.
int DescriptorNumber(const std::string& name) {
  int number = -1;
  auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (err != std::errc() || end != name.data() + name.size() || name.starts_with("-")) return -1;
  return number;
}

enum class FolderKind { kOrdinary, kOwnDescriptors, kKernel };

FolderKind KindOf(int folder) {
  struct statfs fileSystem;
  if (::fstatfs(folder, &fileSystem) != 0) return FolderKind::kOrdinary;
  if (fileSystem.f_type == PROC_SUPER_MAGIC && IsOwnDescriptorFolder(folder))
    return FolderKind::kOwnDescriptors;
  if (IsKernelFileSystem(static_cast<std::uint32_t>(fileSystem.f_type))) return FolderKind::kKernel;
  return FolderKind::kOrdinary;
}

// True for a file of another user (not root) in a sticky folder that others
// may write: anyone may have put it there for the caller to write. A FIFO's
// reader would get the listing, and a replaced file keeps its owner, so the
// listing would be theirs.
bool IsPlantedInSharedFolder(int folder, const struct stat& file) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return shared && file.st_uid != ::geteuid() && file.st_uid != 0;
}

}  // namespace

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

void RaiseCannotCreate(const std::string& path, const std::string& reason) {
  RaiseException("Cannot create " + path + ": " + reason + " @ StartJob");
}

void RaiseNoTemporaryFile(const std::string& path, const std::string& folderPath,
                          const std::string& reason) {
  RaiseCannotCreate(path, "no temporary file can be made in " +
                              (folderPath.empty() ? std::string(".") : folderPath) + ": " + reason);
}

OutputPlace FindOutputPlace(const std::string& path) {
  OutputPlace place;
  std::deque<std::string> rest;
  PrependComponents(path, rest);
  if (rest.empty()) RaiseCannotCreate(path, SystemReason(ENOENT));
  place.folder = StartingFolder(path.starts_with("/"), path);
  place.folderPath = path.starts_with("/") ? "/" : "";
  int links = 0;
  while (!rest.empty()) {
    std::string name = std::move(rest.front());
    rest.pop_front();
    const bool last = rest.empty();
    if (name == "." || name == "..") {
      if (last) RaiseCannotCreate(path, SystemReason(EISDIR));
      if (name == "..") {
        place.folder.Reset(::openat(place.folder.Get(), "..", kLook | O_DIRECTORY));
        if (!place.folder.IsOpen()) RaiseCannotCreate(path, SystemReason(errno));
        place.folderPath = Parent(place.folderPath);
      }
      continue;
    }
    // One of the program's own descriptors is taken as it is. A kernel file
    // system is no place for an output file, and its links (/proc/PID/fd/N)
    // name files only as text: they are not followed either.
    const FolderKind folderKind = last ? KindOf(place.folder.Get()) : FolderKind::kOrdinary;
    if (folderKind == FolderKind::kOwnDescriptors) {
      place.kind = OutputPlace::Kind::kDescriptor;
      place.descriptor = DescriptorNumber(name);
      return place;
    }
    if (folderKind == FolderKind::kKernel)
      RaiseNoTemporaryFile(path, place.folderPath, "Kernel file system");
    FileDescriptor found(::openat(place.folder.Get(), name.c_str(), kLook));
    if (!found.IsOpen()) {
      if (!last || errno != ENOENT) RaiseCannotCreate(path, SystemReason(errno));
      place.kind = OutputPlace::Kind::kNew;
      place.name = std::move(name);
      return place;
    }
    struct stat info;
    if (::fstat(found.Get(), &info) != 0) RaiseCannotCreate(path, SystemReason(errno));
    if (S_ISLNK(info.st_mode)) {
      // Another user's link could lead anywhere the caller may write, for
      // that user's ends.
      if (info.st_uid != ::geteuid() && info.st_uid != 0)
        RaiseCannotCreate(
            path, "symbolic link " + Joined(place.folderPath, name) + " belongs to another user");
      if (++links > kMaxLinks) RaiseCannotCreate(path, SystemReason(ELOOP));
      const std::string target = ReadLink(found.Get(), path);
      PrependComponents(target, rest);
      if (target.starts_with("/")) {
        place.folder = StartingFolder(true, path);
        place.folderPath = "/";
      }
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      if (last) RaiseCannotCreate(path, SystemReason(EISDIR));
      place.folder = std::move(found);
      place.folderPath = Joined(place.folderPath, name);
      continue;
    }
    if (!last) RaiseCannotCreate(path, SystemReason(ENOTDIR));
    if (IsPlantedInSharedFolder(place.folder.Get(), info))
      RaiseCannotCreate(
          path, Joined(place.folderPath, name) + " belongs to another user in a shared folder");
    place.kind = OutputPlace::Kind::kExisting;
    place.name = std::move(name);
    place.found = std::move(found);
    place.info = info;
  }
  return place;
}

}  // namespace vorn
