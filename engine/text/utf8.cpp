#include "engine/text/utf8.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorn {

void Utf8Carry::Keep(const unsigned char* begin, const unsigned char* end) {
  length_ = static_cast<std::size_t>(end - begin);
  std::memcpy(bytes_, begin, length_);
}

Utf8Sequence Utf8Carry::Complete(const unsigned char*& p, const unsigned char* end) {
  // The kept bytes begin a valid sequence, so the sequence decoded from them
  // and the next bytes is at least as long as they are.
  unsigned char joined[8];
  std::memcpy(joined, bytes_, length_);
  const std::size_t added = std::min<std::size_t>(static_cast<std::size_t>(end - p), 4);
  std::memcpy(joined + length_, p, added);
  const Utf8Sequence sequence = DecodeUtf8Sequence(joined, joined + length_ + added);
  if (sequence.length == 0) {
    Keep(joined, joined + length_ + added);
    p = end;
    return sequence;
  }
  p += sequence.length - length_;
  length_ = 0;
  return sequence;
}

const unsigned char* AsciiEnd(const unsigned char* p, const unsigned char* end) {
#ifdef __SSE2__
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int high = _mm_movemask_epi8(block);
    if (high != 0) return p + __builtin_ctz(static_cast<unsigned>(high));
    p += 16;
  }
#endif
  while (p != end && *p < 0x80) ++p;
  return p;
}

bool Utf8Validator::Feed(const unsigned char* p, const unsigned char* end) {
  if (!valid_) return false;
  if (!carry_.Empty() && p != end) {
    const Utf8Sequence sequence = carry_.Complete(p, end);
    if (sequence.length != 0 && !sequence.valid) return valid_ = false;
  }
  while (p != end) {
    p = AsciiEnd(p, end);
    if (p == end) break;
    const Utf8Sequence sequence = DecodeUtf8Sequence(p, end);
    if (sequence.length == 0) {
      carry_.Keep(p, end);
      break;
    }
    if (!sequence.valid) return valid_ = false;
    p += sequence.length;
  }
  return true;
}

}  // namespace vorn
