// Print to file: a spooler whose "printer" is an output file.
//
// A regular or new target is written to a temporary file in its folder and
// renamed over it when the document ends, so a failed listing never destroys
// an existing file and never leaves half a file. A target that exists and is
// not a regular file (/dev/null, /dev/full, a FIFO) is written in place,
// never created, truncated or removed. One of the program's own descriptors
// (/dev/stdout, /dev/stderr, /dev/fd/N) is written as it is, appending where
// it appends. A terminal is refused: the listing would drive it.
#pragma once

#include <array>
#include <string>

#include "engine/output_place.h"
#include "engine/spooler.h"

namespace vorn {

class FileSpooler final : public Spooler {
 public:
  FileSpooler();
  ~FileSpooler() override;

  // The printer name is the output file's path.
  bool OpenPrinter(const std::string& path) override;
  bool StartDoc(const std::string& documentName) override;
  bool StartPage() override { return true; }
  bool EndPage() override { return true; }
  bool EndDoc() override;
  void ClosePrinter() override;
  void Abandon() override;

 protected:
  bool WriteSlow(const char* data, std::int32_t count) override;

 private:
  void UseDescriptor(int descriptor);
  void OpenInPlace(const OutputPlace& place);
  void OpenTemporary(OutputPlace& place);
  // Writes all bytes to the file; false with errno set on failure.
  bool WriteAll(const char* data, std::size_t size);
  bool Flush();
  [[noreturn]] void RaiseWriteError(const char* operation, int err);

  std::string path_;
  FileDescriptor folder_;  // holds the temporary file and the target's name
  std::string target_;     // the name the temporary file is renamed to
  std::string temporary_;  // the temporary file's name; empty when writing in place
  int fd_ = -1;
  bool writesToPipe_ = false;  // a FIFO or socket: its reader may go away
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace vorn
