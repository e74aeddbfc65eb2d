// Where an output file goes. The path is followed one component at a time,
// each from the descriptor of the folder before it and never by name twice,
// so nobody can redirect it between a look and a use; symbolic links are
// followed only when they belong to the caller or to root.
#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>

namespace vorn {

// A descriptor that closes with its owner.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

struct OutputPlace {
  enum class Kind {
    kDescriptor,  // one of the program's own descriptors (/dev/stdout, /dev/fd/N)
    kNew,         // nothing there yet
    kExisting,    // something that is not a folder or a link
  };
  Kind kind = Kind::kNew;
  int descriptor = -1;     // kDescriptor: its number
  FileDescriptor folder;   // the folder that holds name (O_PATH)
  std::string folderPath;  // that folder as a path, for messages
  std::string name;        // the last component, not a link
  FileDescriptor found;    // kExisting: what is there (O_PATH, not followed)
  struct stat info {};     // kExisting: its status
};

// Follows path with the caller's rights. Raises the "Cannot create PATH: ...
// @ StartJob" report when it cannot be followed: a folder on the way missing
// or not searchable, a folder named as the file, a symbolic link of another
// user, too many links, a place on one of the kernel's file systems (/proc,
// /sys), where no file is ever written, or a file or FIFO of another user
// (not root) in a sticky folder that others may write.
OutputPlace FindOutputPlace(const std::string& path);

// "Cannot create PATH: REASON @ StartJob".
[[noreturn]] void RaiseCannotCreate(const std::string& path, const std::string& reason);
// "Cannot create PATH: no temporary file can be made in FOLDER: REASON @
// StartJob", with "." for the empty folderPath.
[[noreturn]] void RaiseNoTemporaryFile(const std::string& path, const std::string& folderPath,
                                       const std::string& reason);

}  // namespace vorn
