// Decoding any encoding the system's iconv converts from: iconv gives the
// characters (as UTF-32), the character map does the rest, so iconv's own
// transliteration never takes part. An invalid code unit is one "?", and
// the decoding goes on at the next unit, 2 or 4 bytes on where the encoding
// has units that wide.
#pragma once

#include <iconv.h>

#include <string>
#include <vector>

#include "engine/text/character_decoder.h"

namespace vorn {

class IconvDecoder final : public CharacterDecoder {
 public:
  // Raises Exception "Unknown text encoding ..." when iconv cannot.
  explicit IconvDecoder(const std::string& name);
  ~IconvDecoder() override;
  IconvDecoder(const IconvDecoder&) = delete;
  IconvDecoder& operator=(const IconvDecoder&) = delete;

  void Decode(const unsigned char* begin, const unsigned char* end, CodeWriter& out) override;
  bool Drain(CodeWriter& out, bool inputEnded) override;
  // Not even where the encoding has ASCII: iconv may be inside a shifted
  // state (ISO-2022) where the same bytes mean other characters.
  bool PassesAsciiThrough() const override { return false; }

 private:
  iconv_t converter_;
  std::size_t unitSize_ = 1;  // bytes per code unit: what an invalid one skips
  // Bytes taken and not yet converted: an incomplete character, or more
  // than the writer had room for (one byte can be several characters).
  std::vector<char> pending_;
};

}  // namespace vorn
