// Reading a text as the choice "auto" reads it: as UTF-8 when the whole of
// it is valid UTF-8, else its bytes as they are. The source is read once,
// so that a pipe or standard input serves as well as a file, and the
// decision rests on the very bytes that are listed: a file that changes
// while it is read cannot mix two readings.
//
// Plain ASCII reads the same either way, so it goes on from the source's
// buffer as it comes. At the first byte above 127 the rest of the source
// (with the byte before it, which a combining mark may join) is kept in an
// unnamed temporary file while it is checked, and then listed from there,
// decoded as UTF-8 or as its bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/text/encoded_file_reader.h"
#include "engine/text/file_reader.h"
#include "engine/text/symbol_sets.h"

namespace vorn {

// Yields the stream of codes an EncodedFileReader yields: for text read as
// bytes, each byte as it is, ESC marked (kTransparentMark) like the text's
// own ESC.
class AutoTextReader final : public FileReader {
 public:
  AutoTextReader(std::unique_ptr<FileReader> source, SymbolSet set);

  void Close() noexcept override;

  // Characters printed as "?" so far; none for text read as bytes.
  std::uint64_t Unprintable() const { return decoded_ != nullptr ? decoded_->Unprintable() : 0; }

  // Once a byte above 127 was read: whether the text is read as UTF-8.
  bool DecidedUtf8() const { return decoded_ != nullptr; }

 protected:
  int Refill() override;

 private:
  int YieldHeld();
  int Decide();
  int Delegate();

  std::unique_ptr<FileReader> source_;
  SymbolSet set_;
  // The last ASCII byte read, not handed on yet: it goes into the kept rest
  // when a byte above 127 follows it.
  char held_ = 0;
  bool holding_ = false;
  // After the decision, the kept rest as codes.
  std::unique_ptr<FileReader> rest_;
  EncodedFileReader* decoded_ = nullptr;
};

}  // namespace vorn
