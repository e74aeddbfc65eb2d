#include "engine/text/iconv_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace vorn {
namespace {

constexpr const char* kCharacters = "UTF-32LE";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kBatch = 1024;  // characters per iconv call

// The bytes one code unit of the encoding takes: what "A" adds to its
// encoded text (so that a byte order mark in front does not count). 2 for
// UTF-16 and UCS-2, 4 for UTF-32 and UCS-4; 1 for the others, and for an
// encoding that cannot say.
std::size_t UnitSize(const std::string& name) {
  const iconv_t encoder = iconv_open(name.c_str(), kCharacters);
  if (encoder == kNoConverter) return 1;
  auto encodedSize = [&](std::size_t characters) -> std::size_t {
    iconv(encoder, nullptr, nullptr, nullptr, nullptr);
    char in[8] = {'A', 0, 0, 0, 'A', 0, 0, 0};
    char out[64];
    char* from = in;
    char* to = out;
    std::size_t inLeft = 4 * characters, room = sizeof out;
    if (iconv(encoder, &from, &inLeft, &to, &room) == static_cast<std::size_t>(-1)) return 0;
    if (iconv(encoder, nullptr, nullptr, &to, &room) == static_cast<std::size_t>(-1)) return 0;
    return static_cast<std::size_t>(to - out);
  };
  const std::size_t one = encodedSize(1), two = encodedSize(2);
  iconv_close(encoder);
  const std::size_t unit = two > one && one != 0 ? two - one : 1;
  return unit == 2 || unit == 4 ? unit : 1;
}

}  // namespace

IconvDecoder::IconvDecoder(const std::string& name)
    : converter_(iconv_open(kCharacters, name.c_str())) {
  if (converter_ == kNoConverter) RaiseUnknownEncoding(name);
  unitSize_ = UnitSize(name);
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
    // A unit that starts no character, or a character the input broke off.
    // A whole unit is skipped, so that the rest stays in step with the units.
    out.PutInvalid();
    const std::size_t skip = reason == EINVAL ? inLeft : std::min(unitSize_, inLeft);
    in += skip;
    inLeft -= skip;
  }
  pending_.erase(pending_.begin(), pending_.begin() + (in - pending_.data()));
  return !waiting;
}

}  // namespace vorn
