// Print to file: a spooler whose "printer" is an output file.
//
// A regular or new target is written to an unnamed file in its folder, given
// a temporary name and renamed over it when the document ends, so a failed
// or killed listing never destroys an existing file and never leaves half a
// file. Where the file system has no unnamed files, the file is named from
// the start and removed when the listing fails. A target that exists and is
// not a regular file (/dev/null, /dev/full, a FIFO) is written in place,
// never created, truncated or removed. One of the program's own descriptors
// (/dev/stdout, /dev/stderr, /dev/fd/N) is written as it is, appending where
// it appends. A terminal is refused: the listing would drive it.
//
// A file has no configuration to ask: it gets the PCL unless the document
// is to be sent as a PDF, which then takes the same road, titled with the
// job's title.
#pragma once

#include <memory>
#include <string>

#include "engine/job/background_writer.h"
#include "engine/job/buffered_spooler.h"
#include "engine/job/output_place.h"

namespace vorn {

class FileSpooler final : public BufferedSpooler {
 public:
  FileSpooler();
  ~FileSpooler() override;

  // The printer name is the output file's path.
  bool OpenPrinter(const std::string& path) override;
  void StartDoc(const std::string& documentName, const std::string& jobTitle) override;
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override;
  void ClosePrinter() override;
  void Abandon() override;

 protected:
  void Send(const char* data, std::size_t size, SpoolerCall call) override;

 private:
  void UseDescriptor(int descriptor);
  void OpenInPlace(const OutputPlace& place);
  void OpenTemporary(OutputPlace& place);
  // Writes all bytes to the file; false with errno set on failure.
  bool WriteAll(const char* data, std::size_t size);
  [[noreturn]] void RaiseWriteError(SpoolerCall call, int err);

  std::string path_;
  FileDescriptor folder_;  // holds the temporary file and the target's name
  std::string target_;     // the name the temporary file is renamed to
  std::string temporary_;  // the temporary file's name; empty when writing in place
  bool unnamed_ = false;   // the file has no name yet (O_TMPFILE)
  int fd_ = -1;
  bool writesToPipe_ = false;  // a FIFO or socket: its reader may go away
  // Writes the temporary file while the listing goes on; none for a file
  // written in place or a descriptor (those may block, or fail at once).
  std::unique_ptr<BackgroundWriter> writer_;
};

}  // namespace vorn
