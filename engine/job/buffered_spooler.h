// A spooler that joins writes in a buffer of its own and passes them to its
// destination in large pieces: a one-byte write costs no call and no system
// call, and the destination receives the same byte sequence. A layer
// supplies only how bytes leave (Send) and its own open and close steps.
//
// A document sent as a PDF leaves the buffer through the converter, and Send
// receives the converter's document instead of the PCL.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/job/spooler.h"

namespace vorn {

// The spooler call in which bytes leave the buffer: a failure is reported
// "@ WriteData" or "@ EndJob".
enum class SpoolerCall { kWriteData, kEndJob };

class BufferedSpooler : public Spooler, private ConvertedOutput {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  explicit BufferedSpooler(std::size_t bufferSize = kDefaultBufferSize);

 protected:
  // Passes all size bytes on to the destination, or raises its error for
  // call (the spooler rule: see spooler.h).
  virtual void Send(const char* data, std::size_t size, SpoolerCall call) = 0;

  // The document is open: writes fill the buffer from now on.
  void StartBuffering();
  // The document is open and goes as a PDF: from now on the bytes that
  // leave the buffer go through the converter, and Send receives its
  // document, laid out on the paper ListingPaper chooses from the format's
  // paper and the destination's default.
  void StartConverting(const std::optional<Paper>& destinationPaper, const std::string& title);
  // The document is closed or abandoned: what is buffered, and a
  // converter's unfinished document, is dropped.
  void StopBuffering();
  // Sends what is buffered, as part of call.
  void Flush(SpoolerCall call);
  // The document ends: sends what is buffered and the rest of a converted
  // document, as part of EndJob, then stops buffering.
  void EndBuffering();

  // The converter that makes a PDF; raises when the program plugged in none.
  JobConverter& Converter() const;

  void WriteSlow(const char* data, std::int32_t count) final;

 private:
  // Bytes leaving the buffer: to the destination, or into the converter.
  void Pass(const char* data, std::size_t size, SpoolerCall call);
  // The converter's document, on its way to the destination.
  void Put(const char* data, std::size_t size) final;

  std::unique_ptr<char[]> buffer_;
  std::size_t bufferSize_;
  bool buffering_ = false;
  JobConverter* converting_ = nullptr;  // the open document's converter, if any
  SpoolerCall passingCall_ = SpoolerCall::kWriteData;
};

}  // namespace vorn
