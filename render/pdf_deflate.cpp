#include "render/pdf_deflate.h"

#include <new>

namespace vorn::render {

Deflater::Deflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {
  if (compressor_ == nullptr) throw std::bad_alloc();
}

Deflater::~Deflater() { libdeflate_free_compressor(compressor_); }

void Deflater::Compress(std::string_view data, std::string& out) {
  out.resize(libdeflate_zlib_compress_bound(compressor_, data.size()));
  out.resize(
      libdeflate_zlib_compress(compressor_, data.data(), data.size(), out.data(), out.size()));
}

}  // namespace vorn::render
