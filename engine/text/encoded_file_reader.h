// A FileReader that reads another one's bytes as text in an encoding and
// yields each character as one byte, its code in the symbol set, so that
// every character takes one column.
//
// The stream it yields: the bytes TAB, CR, LF, FF and 26 of the text mean
// what they mean in the byte path (the text's own ones; a character that the
// set prints at one of those codes comes marked), and so do the other
// control characters, which go to the printer as they are. kTransparentMark
// (ESC) is always followed by one code to send as transparent print data:
// ESC, SO and SI of the text, and any character that the set prints at a
// code below 32 or at 127. Every other byte is a character's code.
//
// Plain ASCII text without ESC, SO and SI comes out byte for byte as it went
// in, in every encoding that has ASCII below 128.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/text/character_decoder.h"
#include "engine/text/code_writer.h"
#include "engine/text/file_reader.h"
#include "engine/text/symbol_sets.h"
#include "engine/text/text_encoding.h"

namespace vorn {

class EncodedFileReader final : public FileReader {
 public:
  // Raises Exception "Unknown text encoding ..." when iconv cannot convert
  // from a System encoding.
  EncodedFileReader(std::unique_ptr<FileReader> bytes, const TextEncoding& encoding, SymbolSet set);

  void Close() noexcept override { bytes_->Close(); }

  // How many characters of the text so far printed as "?", up to its end
  // (26): characters that neither the set nor a plain form has, byte
  // sequences that are no character, combining marks with no character to
  // join.
  std::uint64_t Unprintable() const { return writer_.Unprintable(); }

  // The most bytes of the file decoded for one refill.
  static constexpr std::size_t kSliceBytes = 16 * 1024;

 protected:
  int Refill() override;

 private:
  // Decodes the next piece of the file; false at its end.
  bool DecodeMore();
  // Hands on plain ASCII without copying it; false when the file's next
  // bytes are not a long run of it.
  bool PassAsciiThrough();

  std::unique_ptr<FileReader> bytes_;
  std::unique_ptr<CharacterDecoder> decoder_;
  CodeWriter writer_;
  std::vector<char> codes_;
  bool inputEnded_ = false;
};

// A string of the page header (the file's path, the date) mapped to set by
// the rules of the text: one byte per character, the set's code for it. The
// codes below 32 and 127 stay as they are; the header sends every such byte
// as transparent print data.
struct MappedText {
  std::string codes;
  std::uint64_t unprintable = 0;  // characters that became "?", before a 26
};
MappedText MapText(std::string_view text, const TextEncoding& encoding, SymbolSet set);

}  // namespace vorn
