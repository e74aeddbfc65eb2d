#include "window/preview/counting_file_opener.h"

namespace vorn {
namespace {

// Hands on the inner reader's buffers whole, as they come: no copy, and no
// cost per byte.
class CountingReader final : public FileReader {
 public:
  CountingReader(std::unique_ptr<FileReader> inner, std::atomic<std::uint64_t>& read)
      : inner_(std::move(inner)), read_(read) {}

  void Close() noexcept override { inner_->Close(); }

 protected:
  // The inner reader's Get refills it when it must; the byte it returns is
  // the last one before its AheadBegin.
  int Refill() override {
    if (inner_->Get() < 0) return -1;
    const char* begin = inner_->AheadBegin() - 1;
    const char* end = inner_->AheadEnd();
    inner_->Take(end);
    read_ += static_cast<std::uint64_t>(end - begin);
    SetData(begin, end);
    return Get();
  }

 private:
  std::unique_ptr<FileReader> inner_;
  std::atomic<std::uint64_t>& read_;
};

}  // namespace

std::unique_ptr<FileReader> CountingFileOpener::Open(const std::string& path) {
  return std::make_unique<CountingReader>(files_.Open(path), read_);
}

}  // namespace vorn
