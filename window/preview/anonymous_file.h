// A temporary file without a name: it lives in the temporary folder's file
// system but in no folder, so it is gone when it is closed, however the
// program ends, and nobody else can open it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/job/output_place.h"

namespace vorn {

class AnonymousFile {
 public:
  // In $TMPDIR, else /tmp. Raises EInOutError "Cannot make a temporary
  // file in FOLDER: REASON".
  AnonymousFile();

  // Adds bytes at the end; raises EInOutError when they cannot be written
  // (a full disk).
  void Append(const unsigned char* data, std::size_t size);
  // Reads size bytes at offset, all of which were appended before; raises
  // EInOutError when they cannot be read. Safe beside Append on another
  // thread.
  void Read(std::uint64_t offset, unsigned char* data, std::size_t size) const;

 private:
  FileDescriptor fd_;
  std::string folder_;
  std::uint64_t size_ = 0;
};

// The folder temporary files go to: $TMPDIR when it names one, else /tmp.
std::string TemporaryFolder();

}  // namespace vorn
