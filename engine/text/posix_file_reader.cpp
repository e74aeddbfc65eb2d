#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <system_error>

#include "engine/base/vorn_error.h"
#include "engine/text/background_reader.h"
#include "engine/text/file_reader.h"

namespace vorn {
namespace {

class PosixFileReader final : public FileReader {
 public:
  PosixFileReader(int fd, std::string path, off_t size) : fd_(fd), path_(std::move(path)) {
    if (size < PosixFileOpener::kReadAheadFrom) return;
    try {
      readAhead_ = std::make_unique<BackgroundReader>(fd_);
    } catch (const std::system_error&) {
      // Without a thread of its own the file is read by this one.
    }
  }
  ~PosixFileReader() override { Close(); }

  void Close() noexcept override {
    if (readAhead_) {
      readAhead_.reset();
      // The bytes not taken were the thread's.
      SetData(nullptr, nullptr);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 protected:
  int Refill() override {
    if (fd_ < 0) return -1;
    if (readAhead_) {
      const BackgroundReader::Piece piece = readAhead_->Next();
      if (piece.error != 0) RaiseReadError(piece.error);
      if (piece.size == 0) return -1;
      SetData(piece.data, piece.data + piece.size);
      return Get();
    }
    ssize_t got;
    while ((got = ::read(fd_, buffer_.data(), buffer_.size())) < 0 &&
           (errno == EINTR || errno == EAGAIN)) {
      // A pipe or FIFO opened without blocking has nothing yet: wait for
      // its writer, a signal ending the wait.
      if (errno == EAGAIN) {
        pollfd ready{fd_, POLLIN, 0};
        ::poll(&ready, 1, -1);
      }
      CheckInterruption();
    }
    if (got < 0) RaiseReadError(errno);
    if (got == 0) return -1;
    SetData(buffer_.data(), buffer_.data() + got);
    return Get();
  }

 private:
  [[noreturn]] void RaiseReadError(int error) {
    RaiseInOutError("Cannot read " + path_ + ": " + SystemReason(error));
  }

  int fd_;
  std::string path_;
  std::unique_ptr<BackgroundReader> readAhead_;
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace

std::unique_ptr<FileReader> ReadDescriptor(int fd, std::string name) {
  return std::make_unique<PosixFileReader>(fd, std::move(name), 0);
}

std::unique_ptr<FileReader> PosixFileOpener::Open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) RaiseInOutError("Cannot open " + path + ": " + SystemReason(errno));
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    ::close(fd);
    RaiseInOutError("Cannot open " + path + ": " + SystemReason(err));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    RaiseInOutError("Cannot open " + path + ": Not a regular file");
  }
  return std::make_unique<PosixFileReader>(fd, path, info.st_size);
}

}  // namespace vorn
