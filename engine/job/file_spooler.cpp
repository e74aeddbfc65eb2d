#include "engine/job/file_spooler.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <tuple>

#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

constexpr const char* kChangedReason = "changed while being opened";
constexpr const char* kTerminalReason = "is a terminal";

void RaiseCreateError(const std::string& path, int err) {
  RaiseCannotCreate(path, SystemReason(err));
}

// The kernel's answers of a file system, or a kernel, without unnamed files.
bool LacksUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Gives the unnamed file fd the name in folder; 0, or the reason it could
// not. AT_EMPTY_PATH may need a privilege the caller lacks; the file's link
// in /proc needs none.
int LinkUnnamed(int fd, int folder, const std::string& name) {
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

bool IsPipe(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

// A short fixed prefix and random letters: the name never makes a valid
// target name too long, and nobody can tell it ahead.
std::string TemporaryName() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[10] = {};
  // Short of randomness the name is less random; O_EXCL still keeps it new.
  std::ignore = ::getrandom(random, sizeof random, 0);
  std::string name = ".vorn";
  for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// A replacement keeps the old file's owner and group where the caller may
// give them (root may; others may keep a group they are in), and its
// permissions without set-user-ID and set-group-ID: those would now hold
// for a file of someone else's making. What cannot be kept stays the
// caller's own, as for a new file.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
  std::ignore = ::fchown(fd, owner, old.st_gid);
  std::ignore = ::fchmod(fd, old.st_mode & 07777 & ~mode_t{S_ISUID | S_ISGID});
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

}  // namespace

FileSpooler::FileSpooler() = default;

FileSpooler::~FileSpooler() { Abandon(); }

bool FileSpooler::OpenPrinter(const std::string& path) {
  path_ = path;
  return true;
}

void FileSpooler::StartDoc(const std::string&, const std::string& jobTitle) {
  OutputPlace place = FindOutputPlace(path_);
  // The converter is made ready before anything is made: one that cannot
  // be loaded leaves no file behind.
  const bool pdf = RequestedFormat().sendAs == SendAs::kPdf;
  if (pdf) std::ignore = Converter().MediaType();
  if (place.kind == OutputPlace::Kind::kDescriptor)
    UseDescriptor(place.descriptor);
  else if (place.kind == OutputPlace::Kind::kExisting && !S_ISREG(place.info.st_mode))
    OpenInPlace(place);
  else
    OpenTemporary(place);
  // A file has no paper of its own: a PDF takes the format's or the
  // system's.
  if (pdf)
    StartConverting(std::nullopt, jobTitle);
  else
    StartBuffering();
}

void FileSpooler::UseDescriptor(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0) RaiseCreateError(path_, errno);
  // Open for reading only, or only as a place: no write could succeed.
  if ((flags & O_PATH) != 0 || (flags & O_ACCMODE) == O_RDONLY) RaiseCreateError(path_, EBADF);
  if (::isatty(descriptor)) RaiseCannotCreate(path_, kTerminalReason);
  // The same open file, so it appends where it appends and its offset moves on.
  fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) RaiseCreateError(path_, errno);
  writesToPipe_ = IsPipe(fd_);
}

void FileSpooler::OpenInPlace(const OutputPlace& place) {
  // Non-blocking, so a FIFO without a reader fails at once instead of
  // hanging; not following a link, since none was there a moment ago.
  fd_ = ::openat(place.folder.Get(), place.name.c_str(),
                 O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) RaiseCannotCreate(path_, errno == ELOOP ? kChangedReason : SystemReason(errno));
  // What was opened must be what was looked at: a regular file put there
  // meanwhile would be overwritten without being truncated.
  struct stat info;
  if (::fstat(fd_, &info) != 0 || S_ISREG(info.st_mode) || info.st_dev != place.info.st_dev ||
      info.st_ino != place.info.st_ino)
    RaiseCannotCreate(path_, kChangedReason);
  if (::isatty(fd_)) RaiseCannotCreate(path_, kTerminalReason);
  writesToPipe_ = IsPipe(fd_);
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

void FileSpooler::OpenTemporary(OutputPlace& place) {
  writesToPipe_ = false;
  const bool replaces = place.kind == OutputPlace::Kind::kExisting;
  // An existing file is replaced only where the caller could have written
  // it. A read-only file system is no refusal of the caller's: it shows as
  // the temporary file that cannot be made.
  if (replaces && ::faccessat(place.found.Get(), "", W_OK, AT_EMPTY_PATH | AT_EACCESS) != 0 &&
      errno != EROFS)
    RaiseCreateError(path_, errno);
  // A new file gets 0666 less the umask from the kernel; a replacement
  // starts private and takes the old file's owner and mode.
  const mode_t mode = replaces ? 0600 : 0666;
  // Unnamed until it is complete, so that nothing is left behind by a run
  // that is killed; a named temporary file only where the file system has
  // no unnamed files.
  fd_ = ::openat(place.folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  unnamed_ = fd_ >= 0;
  std::string name;
  if (fd_ < 0 && LacksUnnamedFiles(errno)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      name = TemporaryName();
      fd_ = ::openat(place.folder.Get(), name.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
  }
  if (fd_ < 0) {
    // A new file that the caller may not create there is refused as such.
    if (!replaces && (errno == EACCES || errno == EPERM)) RaiseCreateError(path_, errno);
    RaiseNoTemporaryFile(path_, place.folderPath, SystemReason(errno));
  }
  folder_ = std::move(place.folder);
  target_ = place.name;
  temporary_ = name;
  if (replaces) KeepOwnerAndMode(fd_, place.info);
  try {
    writer_ = std::make_unique<BackgroundWriter>(fd_);
  } catch (const std::system_error&) {
    // Without a thread of its own the file is written by this one.
  }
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

void FileSpooler::RaiseWriteError(SpoolerCall call, int err) {
  RaiseException("Cannot write " + path_ + ": " + SystemReason(err) + " @ " +
                 (call == SpoolerCall::kEndJob ? "EndJob" : "WriteData"));
}

void FileSpooler::Send(const char* data, std::size_t size, SpoolerCall call) {
  if (writer_) {
    // A failure shows at the next piece, named by the call of its own.
    if (const auto failure = writer_->Write(data, size, call))
      RaiseWriteError(failure->call, failure->error);
    return;
  }
  if (!WriteAll(data, size)) RaiseWriteError(call, errno);
}

void FileSpooler::EndDoc() {
  if (fd_ < 0) RaiseEndDocRefused();
  // The last buffered bytes (and a PDF's end) reach the file only here;
  // their failure is the listing's failure, reported with the file's own
  // reason.
  EndBuffering();
  if (writer_) {
    const auto failure = writer_->Finish();
    writer_.reset();
    if (failure) RaiseWriteError(failure->call, failure->error);
  }
  if (unnamed_) {
    // Named beside the target and renamed over it as a named temporary
    // file is: the replacement stays one step.
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
      temporary_ = TemporaryName();
      err = LinkUnnamed(fd_, folder_.Get(), temporary_);
    }
    if (err != 0) {
      temporary_.clear();
      RaiseWriteError(SpoolerCall::kEndJob, err);
    }
    unnamed_ = false;
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) RaiseWriteError(SpoolerCall::kEndJob, errno);
  if (!temporary_.empty()) {
    if (::renameat(folder_.Get(), temporary_.c_str(), folder_.Get(), target_.c_str()) != 0)
      RaiseWriteError(SpoolerCall::kEndJob, errno);
    temporary_.clear();
  }
  folder_.Reset();
}

void FileSpooler::ClosePrinter() {
  Abandon();
  path_.clear();
}

void FileSpooler::Abandon() {
  StopBuffering();
  writer_.reset();
  // An unnamed file goes with its descriptor.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  unnamed_ = false;
  if (!temporary_.empty()) ::unlinkat(folder_.Get(), temporary_.c_str(), 0);
  temporary_.clear();
  folder_.Reset();
}

}  // namespace vorn
