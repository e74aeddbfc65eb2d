#include "engine/text/encoded_file_reader.h"

#include <algorithm>

#include "engine/text/iconv_decoder.h"

namespace vorn {
namespace {

// The shortest run of plain ASCII worth a refill of its own.
constexpr std::ptrdiff_t kPassThroughMinimum = 64;

std::unique_ptr<CharacterDecoder> MakeCharacterDecoder(const TextEncoding& encoding,
                                                       const CharacterMap& map) {
  switch (encoding.kind) {
    case TextEncoding::Kind::Utf8:
      return MakeUtf8Decoder();
    case TextEncoding::Kind::Latin1:
    case TextEncoding::Kind::Cp1252:
      return MakeSingleByteDecoder(encoding.kind, map);
    case TextEncoding::Kind::System:
      break;
  }
  return std::make_unique<IconvDecoder>(encoding.systemName);
}

// A string held in memory, as a FileReader in one piece.
class StringReader final : public FileReader {
 public:
  explicit StringReader(std::string_view text) : text_(text) {}
  void Close() noexcept override {}

 protected:
  int Refill() override {
    if (given_) return -1;
    given_ = true;
    SetData(text_.data(), text_.data() + text_.size());
    return Get();
  }

 private:
  std::string_view text_;
  bool given_ = false;
};

}  // namespace

EncodedFileReader::EncodedFileReader(std::unique_ptr<FileReader> bytes,
                                     const TextEncoding& encoding, SymbolSet set)
    : bytes_(std::move(bytes)),
      decoder_(MakeCharacterDecoder(encoding, CharacterMap::Of(set))),
      writer_(CharacterMap::Of(set)),
      // A character's most codes (a Latin form) per byte of a slice at
      // most, the held character and a character completed from the last
      // slice.
      codes_(kMostCodesPerCharacter * kSliceBytes + 2 * CharacterDecoder::kRoomToSpare) {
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
    if (drained && !inputEnded_) {
      if (PassAsciiThrough()) return Get();
      if (!DecodeMore()) {
        inputEnded_ = true;
        continue;
      }
    }
    const bool textEnded = drained && inputEnded_;
    if (textEnded) writer_.CloseLast();
    char* const end = writer_.Final();
    if (end != begin) {
      SetData(begin, end);
      return Get();
    }
    if (textEnded) return -1;
  }
}

// Plain ASCII bytes are their own codes, so a long run of them is handed on
// from the file's buffer as it is. A last byte that a mark may still join
// goes through the decoder instead, to be held back like any character; a
// character held back from before goes on first, alone, since no mark can
// follow it now.
bool EncodedFileReader::PassAsciiThrough() {
  if (!decoder_->PassesAsciiThrough()) return false;
  // A slice at a time, so that the formatter finds the bytes still in the
  // cache.
  const auto* in = reinterpret_cast<const unsigned char*>(bytes_->AheadBegin());
  const auto available = static_cast<std::size_t>(bytes_->AheadEnd() - bytes_->AheadBegin());
  const unsigned char* run = PlainAsciiEnd(in, in + std::min(available, kSliceBytes));
  if (run - in < kPassThroughMinimum) return false;
  char* const begin = codes_.data();
  if (writer_.End() != begin) {
    writer_.CloseLast();
    SetData(begin, writer_.End());
    return true;
  }
  const unsigned char* passed = CodeWriter::TakesMarks(run[-1]) ? run - 1 : run;
  decoder_->Decode(passed, run, writer_);
  SetData(reinterpret_cast<const char*>(in), reinterpret_cast<const char*>(passed));
  bytes_->Take(reinterpret_cast<const char*>(run));
  return true;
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

MappedText MapText(std::string_view text, const TextEncoding& encoding, SymbolSet set) {
  EncodedFileReader reader(std::make_unique<StringReader>(text), encoding, set);
  MappedText mapped;
  for (int c = reader.Get(); c >= 0; c = reader.Get()) {
    if (c == static_cast<unsigned char>(kTransparentMark)) c = reader.Get();
    mapped.codes += static_cast<char>(c);
  }
  mapped.unprintable = reader.Unprintable();
  return mapped;
}

}  // namespace vorn
