#include "window/preview/anonymous_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

// A named temporary file removed at once, where the file system cannot make
// one without a name; -1 with errno set when it cannot be made.
int CreateAndUnlink(const std::string& folder) {
  std::string name = folder + "/.vornpreview-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::unlink(buffer.data());
  return fd;
}

}  // namespace

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  struct stat info {};
  if (folder != nullptr && folder[0] == '/' && ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode))
    return folder;
  return "/tmp";
}

AnonymousFile::AnonymousFile() : folder_(TemporaryFolder()) {
  int fd = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  // Some file systems (and older kernels) have no files without a name.
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
    fd = CreateAndUnlink(folder_);
  if (fd < 0)
    RaiseInOutError("Cannot make a temporary file in " + folder_ + ": " + SystemReason(errno));
  fd_.Reset(fd);
}

void AnonymousFile::Append(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd_.Get(), data, size, static_cast<off_t>(size_));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      RaiseInOutError("Cannot write a temporary file in " + folder_ + ": " +
                      SystemReason(written < 0 ? errno : ENOSPC));
    data += written;
    size -= static_cast<std::size_t>(written);
    size_ += static_cast<std::uint64_t>(written);
  }
}

void AnonymousFile::Read(std::uint64_t offset, unsigned char* data, std::size_t size) const {
  while (size > 0) {
    const ssize_t got = ::pread(fd_.Get(), data, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      RaiseInOutError("Cannot read a temporary file in " + folder_ + ": " +
                      SystemReason(got < 0 ? errno : EIO));
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
}

}  // namespace vorn
