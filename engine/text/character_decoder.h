// Decoders of an encoding's bytes into characters written to a CodeWriter.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/text/code_writer.h"
#include "engine/text/text_encoding.h"

namespace vorn {

class CharacterDecoder {
 public:
  virtual ~CharacterDecoder() = default;

  // Decodes [begin, end) in order after what came before. A character that
  // the end cuts apart is completed by the next call. With out.Room() at
  // least kMostCodesPerCharacter * (end - begin) + kRoomToSpare, everything
  // decoded is written; a decoder that cannot promise that keeps the rest
  // for Drain.
  virtual void Decode(const unsigned char* begin, const unsigned char* end, CodeWriter& out) = 0;

  // Writes what is kept as far as out has room. Once the input has ended, a
  // character left incomplete prints as "?". True when nothing waits to be
  // written.
  virtual bool Drain(CodeWriter& out, bool inputEnded) = 0;

  // True when plain ASCII bytes next (PlainAsciiEnd) may go on as they are,
  // past the decoder: the encoding has ASCII below 128 and nothing waits to
  // be decoded or to be seen first.
  virtual bool PassesAsciiThrough() const = 0;

  static constexpr std::size_t kRoomToSpare = 16;
};

// Where the run of ASCII bytes from p on ends that go on as they are: all
// but ESC, SO, SI and the end of text (26), which the writer must see.
// Sixteen bytes at a time where the processor allows.
const unsigned char* PlainAsciiEnd(const unsigned char* p, const unsigned char* end);

// The decoders of UTF-8 and of the single-byte sets (Latin1, Cp1252) that
// need no iconv.
std::unique_ptr<CharacterDecoder> MakeUtf8Decoder();
std::unique_ptr<CharacterDecoder> MakeSingleByteDecoder(TextEncoding::Kind kind,
                                                        const CharacterMap& map);

}  // namespace vorn
