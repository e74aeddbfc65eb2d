// The PDF's Flate streams, made with libdeflate: a whole buffer at a time,
// which is what a page is, and about twice as fast as zlib at the same size.
#pragma once

#include <libdeflate.h>

#include <string>
#include <string_view>

namespace vorn::render {

class Deflater {
 public:
  explicit Deflater(int level);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // data in the zlib format that FlateDecode reads, into out.
  void Compress(std::string_view data, std::string& out);

 private:
  libdeflate_compressor* compressor_;
};

}  // namespace vorn::render
