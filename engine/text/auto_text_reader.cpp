#include "engine/text/auto_text_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/vorn_error.h"
#include "engine/text/character_decoder.h"
#include "engine/text/utf8.h"

namespace vorn {
namespace {

constexpr char kMarkedEscape[2] = {kTransparentMark, '\x1B'};

// An unnamed file for the rest of the text: on disk in the temporary
// directory where the system allows, else in memory. Nothing to remove
// afterwards, whatever way the program ends.
int OpenUnnamedFile() {
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  int fd = ::open(directory, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::memfd_create("vorn-text", MFD_CLOEXEC);
  if (fd < 0) RaiseInOutError("Cannot keep the text read: " + SystemReason(errno));
  return fd;
}

void WriteAll(int fd, const char* begin, const char* end) {
  while (begin != end) {
    const ssize_t written = ::write(fd, begin, static_cast<std::size_t>(end - begin));
    if (written < 0) {
      if (errno == EINTR) {
        CheckInterruption();
        continue;
      }
      const int error = errno;
      ::close(fd);
      RaiseInOutError("Cannot keep the text read: " + SystemReason(error));
    }
    begin += written;
  }
}

// A reader that hands on another's bytes with each ESC marked, as an
// EncodedFileReader marks the text's own ESC.
class MarkedEscapeReader final : public FileReader {
 public:
  explicit MarkedEscapeReader(std::unique_ptr<FileReader> bytes) : bytes_(std::move(bytes)) {}
  void Close() noexcept override { bytes_->Close(); }

 protected:
  int Refill() override {
    if (bytes_->AheadBegin() == bytes_->AheadEnd()) {
      if (bytes_->Get() < 0) return -1;
      bytes_->Take(bytes_->AheadBegin() - 1);
    }
    const char* begin = bytes_->AheadBegin();
    const char* end = bytes_->AheadEnd();
    if (*begin == '\x1B') {
      bytes_->Take(begin + 1);
      SetData(kMarkedEscape, kMarkedEscape + 2);
      return Get();
    }
    const char* escape =
        static_cast<const char*>(std::memchr(begin, '\x1B', static_cast<std::size_t>(end - begin)));
    if (escape != nullptr) end = escape;
    bytes_->Take(end);
    SetData(begin, end);
    return Get();
  }

 private:
  std::unique_ptr<FileReader> bytes_;
};

}  // namespace

AutoTextReader::AutoTextReader(std::unique_ptr<FileReader> source, SymbolSet set)
    : source_(std::move(source)), set_(set) {}

void AutoTextReader::Close() noexcept {
  if (rest_) rest_->Close();
  source_->Close();
}

int AutoTextReader::Refill() {
  if (rest_) return Delegate();
  for (;;) {
    if (source_->AheadBegin() == source_->AheadEnd()) {
      if (source_->Get() < 0) {
        // The whole text was ASCII.
        if (!holding_) return -1;
        return YieldHeld();
      }
      source_->Take(source_->AheadBegin() - 1);
    }
    const auto* begin = reinterpret_cast<const unsigned char*>(source_->AheadBegin());
    const auto* end = reinterpret_cast<const unsigned char*>(source_->AheadEnd());
    if (*begin >= 0x80) return Decide();
    if (holding_) return YieldHeld();
    // Bytes that need no more than passing on, up to ESC, SO, SI, 26 or a
    // byte above 127; such a byte is held alone.
    const unsigned char* run = PlainAsciiEnd(begin, end);
    if (run == begin) ++run;
    held_ = static_cast<char>(run[-1]);
    holding_ = true;
    source_->Take(reinterpret_cast<const char*>(run));
    if (run - 1 == begin) continue;
    SetData(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(run - 1));
    return Get();
  }
}

int AutoTextReader::YieldHeld() {
  holding_ = false;
  if (held_ == '\x1B')
    SetData(kMarkedEscape, kMarkedEscape + 2);
  else
    SetData(&held_, &held_ + 1);
  return Get();
}

// Keeps the held byte and the rest of the source in an unnamed file while
// checking it, then lists the rest from there.
int AutoTextReader::Decide() {
  const int fd = OpenUnnamedFile();
  Utf8Validator validator;
  bool utf8 = true;
  try {
    if (holding_) WriteAll(fd, &held_, &held_ + 1);
    holding_ = false;
    for (;;) {
      const char* begin = source_->AheadBegin();
      const char* end = source_->AheadEnd();
      if (utf8)
        utf8 = validator.Feed(reinterpret_cast<const unsigned char*>(begin),
                              reinterpret_cast<const unsigned char*>(end));
      WriteAll(fd, begin, end);
      source_->Take(end);
      if (source_->Get() < 0) break;
      source_->Take(source_->AheadBegin() - 1);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
      RaiseInOutError("Cannot keep the text read: " + SystemReason(errno));
  } catch (...) {
    ::close(fd);
    throw;
  }
  std::unique_ptr<FileReader> kept = ReadDescriptor(fd, "the text read");
  if (utf8 && validator.Finish()) {
    auto decoded = std::make_unique<EncodedFileReader>(
        std::move(kept), TextEncoding{TextEncoding::Kind::Utf8, {}}, set_);
    decoded_ = decoded.get();
    rest_ = std::move(decoded);
  } else {
    rest_ = std::make_unique<MarkedEscapeReader>(std::move(kept));
  }
  return Delegate();
}

// Hands on the kept rest's codes from its own buffer.
int AutoTextReader::Delegate() {
  if (rest_->Get() < 0) return -1;
  SetData(rest_->AheadBegin() - 1, rest_->AheadEnd());
  rest_->Take(rest_->AheadEnd());
  return Get();
}

}  // namespace vorn
