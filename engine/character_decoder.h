// Decoders of an encoding's bytes into characters written to a CodeWriter.
#pragma once

#include <cstddef>
#include <memory>

#include "code_writer.h"
#include "text_encoding.h"

namespace vorn {

class CharacterDecoder {
 public:
  virtual ~CharacterDecoder() = default;

  // Decodes [begin, end) in order after what came before. A character that
  // the end cuts apart is completed by the next call. With out.Room() at
  // least 2 * (end - begin) + kRoomToSpare, everything decoded is written;
  // a decoder that cannot promise that keeps the rest for Drain.
  virtual void Decode(const unsigned char* begin, const unsigned char* end,
                      CodeWriter& out) = 0;

  // Writes what is kept as far as out has room. Once the input has ended, a
  // character left incomplete prints as "?". True when nothing waits to be
  // written.
  virtual bool Drain(CodeWriter& out, bool inputEnded) = 0;

  static constexpr std::size_t kRoomToSpare = 16;
};

std::unique_ptr<CharacterDecoder> MakeCharacterDecoder(const TextEncoding& encoding,
                                                       const CharacterMap& map);

}  // namespace vorn
