// Reading the file to print: 8-bit bytes through a buffer.
//
// Get has an inline fast path over the buffer the reader filled last, so the
// formatter pays no call and no system call per byte. A refill first looks
// for an interrupting signal.
#pragma once

#include <memory>
#include <string>

#include "engine/base/interruption.h"

namespace vorn {

class FileReader {
 public:
  virtual ~FileReader() = default;
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The next byte (0 to 255), or -1 at the end of the file. Raises
  // EInOutError "Cannot read ..." when reading fails, Interrupted when a
  // signal came.
  int Get() {
    if (next_ != end_) return static_cast<unsigned char>(*next_++);
    CheckInterruption();
    return Refill();
  }

  virtual void Close() noexcept = 0;

  // The bytes read ahead and not yet taken, for a loop that takes many in a
  // row with the pointers in registers; Take says where it stopped.
  const char* AheadBegin() const { return next_; }
  const char* AheadEnd() const { return end_; }
  void Take(const char* next) { next_ = next; }

 protected:
  // Reads more into a buffer, hands it over with SetData and returns its
  // first byte; -1 at the end of the file.
  virtual int Refill() = 0;

  // After SetData(begin, end), Get returns the bytes of [begin, end).
  void SetData(const char* begin, const char* end) {
    next_ = begin;
    end_ = end;
  }

 private:
  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

// Reads what the open descriptor fd yields up to its end: a file, a pipe, a
// FIFO, standard input, read once, in order. Takes fd over: Close closes it.
// Errors name the text name.
std::unique_ptr<FileReader> ReadDescriptor(int fd, std::string name);

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Raises EInOutError "Cannot open " + path + ": " + reason.
  virtual std::unique_ptr<FileReader> Open(const std::string& path) = 0;
};

// Opens files on disk: without blocking (a FIFO never hangs the program),
// regular files only.
class PosixFileOpener final : public FileOpener {
 public:
  // Files of this size and more are read on a thread of their own, ahead of
  // the listing; a smaller one is read before the thread would have paid
  // for its start.
  static constexpr long long kReadAheadFrom = 1024 * 1024;

  std::unique_ptr<FileReader> Open(const std::string& path) override;
};

}  // namespace vorn
