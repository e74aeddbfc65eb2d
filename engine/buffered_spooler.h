// A spooler that joins writes in a buffer of its own and passes them to its
// destination in large pieces: a one-byte write costs no call and no system
// call, and the destination receives the same byte sequence. A layer
// supplies only how bytes leave (Send) and its own open and close steps.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/spooler.h"

namespace vorn {

// The spooler call in which bytes leave the buffer: a failure is reported
// "@ WriteData" or "@ EndJob".
enum class SpoolerCall { kWriteData, kEndJob };

class BufferedSpooler : public Spooler {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  explicit BufferedSpooler(std::size_t bufferSize = kDefaultBufferSize);

 protected:
  // Passes all size bytes on to the destination, or raises its error for
  // call (the spooler rule: see spooler.h).
  virtual void Send(const char* data, std::size_t size, SpoolerCall call) = 0;

  // The document is open: writes fill the buffer from now on.
  void StartBuffering();
  // The document is closed or abandoned: what is buffered is dropped.
  void StopBuffering();
  // Sends what is buffered, as part of call.
  void Flush(SpoolerCall call);

  void WriteSlow(const char* data, std::int32_t count) final;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferSize_;
  bool buffering_ = false;
};

}  // namespace vorn
