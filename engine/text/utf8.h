// UTF-8 as the WHATWG Encoding Standard decodes it, which is the Unicode
// Standard's "best practice" for U+FFFD: a sequence that breaks off counts
// as one invalid sequence up to the byte that does not fit (its maximal
// subpart), which is then read afresh; a byte that cannot start a sequence
// is one invalid sequence by itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

struct Utf8Sequence {
  char32_t character;   // valid: the character; else U+FFFD
  std::uint8_t length;  // bytes read; 0: [begin, end) ends inside a sequence
  bool valid;
};

// The sequence at begin (begin < end). A length of 0 means that the bytes up
// to end begin a valid sequence but do not finish it.
inline Utf8Sequence DecodeUtf8Sequence(const unsigned char* begin, const unsigned char* end) {
  const unsigned char lead = *begin;
  if (lead < 0x80) return {lead, 1, true};
  constexpr Utf8Sequence kInvalidLead = {0xFFFD, 1, false};
  unsigned need;
  char32_t c;
  unsigned char lower = 0x80, upper = 0xBF;  // the second byte's range
  if (lead < 0xC2) return kInvalidLead;
  if (lead < 0xE0) {
    need = 1;
    c = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    need = 2;
    c = lead & 0x0Fu;
    if (lead == 0xE0) lower = 0xA0;  // no overlong forms
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead < 0xF5) {
    need = 3;
    c = lead & 0x07u;
    if (lead == 0xF0) lower = 0x90;  // no overlong forms
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    return kInvalidLead;
  }
  for (unsigned i = 1; i <= need; ++i) {
    if (begin + i == end) return {0xFFFD, 0, false};
    const unsigned char next = begin[i];
    if (next < lower || next > upper) return {0xFFFD, static_cast<std::uint8_t>(i), false};
    c = (c << 6) | (next & 0x3Fu);
    lower = 0x80;
    upper = 0xBF;
  }
  return {c, static_cast<std::uint8_t>(need + 1), true};
}

// The bytes of a sequence that one piece of input ended in, completed from
// the next piece.
class Utf8Carry {
 public:
  bool Empty() const { return length_ == 0; }

  // Keeps [begin, end), the start of a sequence that the input broke off.
  void Keep(const unsigned char* begin, const unsigned char* end);

  // Completes the kept sequence with the bytes from p on and moves p past
  // those it used. A result of length 0 means p reached end first; the bytes
  // are kept for the next piece. Only while not Empty.
  Utf8Sequence Complete(const unsigned char*& p, const unsigned char* end);

  // The input has ended: forgets the kept bytes.
  void Clear() { length_ = 0; }

 private:
  unsigned char bytes_[4] = {};
  std::size_t length_ = 0;
};

// Where the run of ASCII bytes (below 128) from p on ends; 16 bytes at a
// time where the processor allows.
const unsigned char* AsciiEnd(const unsigned char* p, const unsigned char* end);

// Tells whether a whole input, given piece by piece, is UTF-8.
class Utf8Validator {
 public:
  // Takes the next piece; false once the input cannot be UTF-8.
  bool Feed(const unsigned char* begin, const unsigned char* end);
  // True when everything fed was UTF-8 and no sequence is left open.
  bool Finish() const { return valid_ && carry_.Empty(); }

 private:
  Utf8Carry carry_;
  bool valid_ = true;
};

}  // namespace vorn
