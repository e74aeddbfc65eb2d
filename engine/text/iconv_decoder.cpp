#include "engine/text/iconv_decoder.h"

#include <cerrno>
#include <cstdint>

namespace vorn {
namespace {

constexpr const char* kCharacters = "UTF-32LE";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kBatch = 1024;  // characters per iconv call

}  // namespace

IconvDecoder::IconvDecoder(const std::string& name)
    : converter_(iconv_open(kCharacters, name.c_str())) {
  if (converter_ == kNoConverter) RaiseUnknownEncoding(name);
}

IconvDecoder::~IconvDecoder() { iconv_close(converter_); }

void IconvDecoder::Decode(const unsigned char* begin, const unsigned char* end, CodeWriter& out) {
  pending_.insert(pending_.end(), begin, end);
  Drain(out, false);
}

bool IconvDecoder::Drain(CodeWriter& out, bool inputEnded) {
  char* in = pending_.data();
  std::size_t inLeft = pending_.size();
  bool waiting = false;  // for the writer's room
  while (inLeft != 0) {
    if (out.Room() < kMostCodesPerCharacter * kBatch + kRoomToSpare) {
      waiting = true;
      break;
    }
    unsigned char characters[kBatch * 4];
    char* next = reinterpret_cast<char*>(characters);
    std::size_t room = sizeof characters;
    const std::size_t result = iconv(converter_, &in, &inLeft, &next, &room);
    const int reason = errno;
    for (const unsigned char* c = characters; c != reinterpret_cast<unsigned char*>(next); c += 4)
      out.Put(c[0] | c[1] << 8 | c[2] << 16 | static_cast<char32_t>(c[3]) << 24);
    if (result != static_cast<std::size_t>(-1) || reason == E2BIG) continue;
    if (reason == EINVAL && !inputEnded) break;  // a character continues in the next input
    // A byte that starts no character, or a character the input broke off.
    out.PutInvalid();
    const std::size_t skip = reason == EINVAL ? inLeft : 1;
    in += skip;
    inLeft -= skip;
  }
  pending_.erase(pending_.begin(), pending_.begin() + (in - pending_.data()));
  return !waiting;
}

}  // namespace vorn
