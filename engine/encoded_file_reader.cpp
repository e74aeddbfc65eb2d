#include "encoded_file_reader.h"

#include <algorithm>

namespace vorn {

EncodedFileReader::EncodedFileReader(std::unique_ptr<FileReader> bytes,
                                     const TextEncoding& encoding, SymbolSet set)
    : bytes_(std::move(bytes)),
      decoder_(MakeCharacterDecoder(encoding, CharacterMap::Of(set))),
      writer_(CharacterMap::Of(set)),
      // Two bytes per byte of a slice at most (a marked code), the held
      // character and a character completed from the last slice.
      codes_(2 * kSliceBytes + 2 * CharacterDecoder::kRoomToSpare) {
  writer_.Start(codes_.data(), codes_.data() + codes_.size());
}

// Hands on the codes of the next piece of text. The last character's code
// waits for the next refill, since a combining mark there may still join it,
// except at the end of the text.
int EncodedFileReader::Refill() {
  char* const begin = codes_.data();
  writer_.Restart(begin);
  for (;;) {
    const bool drained = decoder_->Drain(writer_, inputEnded_);
    if (drained && !inputEnded_ && !DecodeMore()) {
      inputEnded_ = true;
      continue;
    }
    const bool textEnded = drained && inputEnded_;
    if (textEnded) writer_.EndText();
    char* const end = writer_.Final();
    if (end != begin) {
      SetData(begin, end);
      return Get();
    }
    if (textEnded) return -1;
  }
}

bool EncodedFileReader::DecodeMore() {
  const char* begin = bytes_->AheadBegin();
  const char* end = bytes_->AheadEnd();
  if (begin == end) {
    const int c = bytes_->Get();
    if (c < 0) return false;
    const auto byte = static_cast<unsigned char>(c);
    decoder_->Decode(&byte, &byte + 1, writer_);
    return true;
  }
  end = begin + std::min<std::size_t>(static_cast<std::size_t>(end - begin), kSliceBytes);
  decoder_->Decode(reinterpret_cast<const unsigned char*>(begin),
                   reinterpret_cast<const unsigned char*>(end), writer_);
  bytes_->Take(end);
  return true;
}

}  // namespace vorn
