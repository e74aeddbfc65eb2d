#include "file_spooler.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "vorn_error.h"

namespace vorn {
namespace {

void RaiseCreateError(const std::string& path, int err) {
  RaiseException("Cannot create " + path + ": " + SystemReason(err) + " @ StartJob");
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Holds SIGPIPE back while writing to a FIFO or socket: a reader that has
// gone would otherwise end the program, where EPIPE is reported like any
// other write failure. Restores the signal mask and errno when it ends.
class PipeSignalHold {
 public:
  explicit PipeSignalHold(bool active) : active_(active) {
    if (!active_) return;
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previousMask_);
  }
  ~PipeSignalHold() {
    if (!active_) return;
    const int err = errno;
    if (brokePipe_ && !wasPending_) {
      const timespec noWait{};
      sigtimedwait(&pipeSignal_, nullptr, &noWait);  // the one the write raised
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    errno = err;
  }
  PipeSignalHold(const PipeSignalHold&) = delete;
  PipeSignalHold& operator=(const PipeSignalHold&) = delete;

  // A write failed with err.
  void Failed(int err) { brokePipe_ = err == EPIPE; }

 private:
  bool active_;
  bool wasPending_ = false;
  bool brokePipe_ = false;
  sigset_t pipeSignal_;
  sigset_t previousMask_;
};

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

FileSpooler::FileSpooler() { SetBuffer(nullptr, nullptr); }

FileSpooler::~FileSpooler() { Abandon(); }

bool FileSpooler::OpenPrinter(const std::string& path) {
  path_ = path;
  return true;
}

bool FileSpooler::StartDoc(const std::string&) {
  struct stat info;
  if (!path_.empty() && ::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    OpenInPlace();
  else
    OpenTemporary();
  SetBuffer(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

void FileSpooler::OpenInPlace() {
  // Non-blocking, so a FIFO without a reader fails at once instead of hanging.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) RaiseCreateError(path_, errno);
  struct stat info;
  writesToPipe_ = ::fstat(fd_, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

void FileSpooler::OpenTemporary() {
  writesToPipe_ = false;
  if (path_.empty()) RaiseCreateError(path_, ENOENT);
  target_ = path_;
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat info;
  if (::stat(path_.c_str(), &info) == 0) {
    // An existing file is replaced only where it could have been written,
    // keeps its permissions, and is replaced at the end of a symbolic link
    // rather than the link itself.
    if (::access(path_.c_str(), W_OK) != 0) RaiseCreateError(path_, errno);
    mode = info.st_mode & 07777;
    char resolved[PATH_MAX];
    if (::realpath(path_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  std::string pattern = FolderOf(target_) + "/." + BaseNameOf(target_) + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) RaiseCreateError(path_, errno);
  temporary_ = pattern;
  ::fchmod(fd_, mode);
}

bool FileSpooler::WriteAll(const char* data, std::size_t size) {
  PipeSignalHold hold(writesToPipe_);
  while (size > 0) {
    ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        // A signal, perhaps while a FIFO's reader stopped reading.
        CheckInterruption();
        continue;
      }
      hold.Failed(errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileSpooler::Flush() {
  bool ok = WriteAll(BufferBegin(), BufferedBytes());
  DiscardBuffered();
  return ok;
}

void FileSpooler::RaiseWriteError(const char* operation, int err) {
  RaiseException("Cannot write " + path_ + ": " + SystemReason(err) + " @ " + operation);
}

bool FileSpooler::WriteSlow(const char* data, std::int32_t count) {
  if (fd_ < 0 || count < 0) return false;
  // Nothing to pass on; taking it through the buffer would only come back
  // here.
  if (count == 0) return true;
  if (!Flush()) RaiseWriteError("WriteData", errno);
  auto size = static_cast<std::size_t>(count);
  if (size < buffer_.size()) return Write(data, count);
  if (!WriteAll(data, size)) RaiseWriteError("WriteData", errno);
  return true;
}

bool FileSpooler::EndDoc() {
  if (fd_ < 0) return false;
  // The last buffered bytes reach the file only here; their failure is the
  // listing's failure, reported with the file's own reason.
  if (!Flush()) RaiseWriteError("EndJob", errno);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) RaiseWriteError("EndJob", errno);
  if (!temporary_.empty()) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) RaiseWriteError("EndJob", errno);
    temporary_.clear();
  }
  return true;
}

void FileSpooler::ClosePrinter() {
  Abandon();
  path_.clear();
}

void FileSpooler::Abandon() {
  SetBuffer(nullptr, nullptr);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace vorn
