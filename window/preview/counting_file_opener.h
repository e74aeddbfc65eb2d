// A file opener that counts the bytes the engine has taken of the files it
// opens, so another thread can tell how far a listing has got.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/file_reader.h"

namespace vorn {

class CountingFileOpener final : public FileOpener {
 public:
  // Opens through files; adds every buffer the engine is handed to read.
  CountingFileOpener(FileOpener& files, std::atomic<std::uint64_t>& read)
      : files_(files), read_(read) {}

  std::unique_ptr<FileReader> Open(const std::string& path) override;

 private:
  FileOpener& files_;
  std::atomic<std::uint64_t>& read_;
};

}  // namespace vorn
