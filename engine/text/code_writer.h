// Writes characters as an EncodedFileReader hands them on: one byte per
// character, its code in the symbol set, with kTransparentMark before a code
// that must go out as transparent print data. A character that the set
// lacks prints as its Latin form, one code per letter, where it has one. A
// combining mark joins the character before it where Unicode composes the
// pair, else it is dropped; a mark with no character to join prints as "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/text/character_map.h"
#include "engine/text/latin_forms.h"

namespace vorn {

// In the stream of codes, this byte says that the next byte is a code to
// send as transparent print data (the text's own ESC is one such code).
inline constexpr char kTransparentMark = '\x1B';

// The most codes one character is written as: a Latin form.
inline constexpr std::size_t kMostCodesPerCharacter = kLatinFormMost;

class CodeWriter {
 public:
  explicit CodeWriter(const CharacterMap& map) : map_(map) {}

  // Writes from out on, at most up to limit.
  void Start(char* out, char* limit) {
    out_ = out;
    limit_ = limit;
    last_ = {};
  }

  // Starts again at buffer with the last character, which a mark may still
  // join, moved there; the rest was handed on.
  void Restart(char* buffer) {
    if (last_.start == nullptr) {
      out_ = buffer;
      return;
    }
    const auto held = static_cast<std::size_t>(out_ - last_.start);
    std::memmove(buffer, last_.start, held);
    last_.start = buffer;
    out_ = buffer + held;
  }

  // Inlined into the decoders' loops: a call per character would cost a
  // third of their time.
  [[gnu::always_inline]] void Put(char32_t c) { Put(c, map_.Entry(c)); }

  [[gnu::always_inline]] void Put(char32_t c, CharacterEntry entry) {
    if (entry <= kCodeBits) [[likely]] {
      last_ = {out_, c};
      *out_++ = static_cast<char>(entry);
      return;
    }
    PutSpecial(c, entry);
  }

  // Writes [begin, end), ASCII printable characters and controls other than
  // ESC, SO, SI and the end of text (26): each is its own code in both sets.
  void PutAscii(const unsigned char* begin, const unsigned char* end) {
    // Between words of other scripts the runs are short: a library call
    // would cost more than the copy.
    const auto length = static_cast<std::size_t>(end - begin);
    if (length <= kShortRun) {
      for (const unsigned char* p = begin; p != end; ++p) *out_++ = static_cast<char>(*p);
    } else {
      std::memcpy(out_, begin, length);
      out_ += length;
    }
    const unsigned char last = end[-1];
    last_ = {TakesMarks(last) ? out_ - 1 : nullptr, last};
  }

  // Whether a combining mark may join an ASCII character: not a control.
  static bool TakesMarks(unsigned char ascii) { return ascii >= 0x20 && ascii != 0x7F; }

  // What a sequence of bytes that is no character prints as.
  void PutInvalid() { Put(kReplacementCharacter); }

  // Where the bytes written end, and where those end that no mark can change
  // any more.
  char* End() const { return out_; }
  char* Final() const { return last_.start != nullptr ? last_.start : out_; }
  // Nothing more can join the last character: at the end of the text, or
  // before plain ASCII.
  void CloseLast() { last_.start = nullptr; }

  std::size_t Room() const { return static_cast<std::size_t>(limit_ - out_); }
  // How many characters printed as "?", up to the first end of text (26):
  // a listing ends there, and what a decoder wrote after it never prints.
  std::uint64_t Unprintable() const { return ended_ ? unprintableAtEnd_ : unprintable_; }

 private:
  static constexpr char32_t kReplacementCharacter = 0xFFFD;
  static constexpr char32_t kEndOfText = 0x1A;
  static constexpr std::size_t kShortRun = 16;

  void PutSpecial(char32_t c, CharacterEntry entry) {
    if (entry & kCombiningMark) {
      if (last_.start == nullptr) {
        Put(kReplacementCharacter);
        return;
      }
      if (const auto composed = ComposeCanonical(last_.character, c)) {
        if (map_.Entry(last_.character) & kUnprintable) --unprintable_;
        out_ = last_.start;
        Put(*composed);
      }
      return;
    }
    if (c == kEndOfText && !ended_) {
      ended_ = true;
      unprintableAtEnd_ = unprintable_;
    }
    if ((entry & kUnprintable) && PutLatinForm(c)) return;
    last_ = {(entry & kNoBase) ? nullptr : out_, c};
    if (entry & kUnprintable) ++unprintable_;
    if (entry & kTransparent) *out_++ = kTransparentMark;
    *out_++ = static_cast<char>(entry & kCodeBits);
  }

  // Writes c's Latin form, each letter as the set's code for it; false
  // when c has none that the set prints.
  bool PutLatinForm(char32_t c) {
    const std::string form = LatinFormOf(c);
    if (form.empty()) return false;
    for (char letter : form)
      if (map_.Entry(static_cast<unsigned char>(letter)) > kCodeBits) return false;
    for (char letter : form) {
      const auto character = static_cast<unsigned char>(letter);
      last_ = {out_, character};
      *out_++ = static_cast<char>(map_.Entry(character));
    }
    return true;
  }

  // The last character written: where its bytes start (none when no mark
  // can join it) and what it is.
  struct Last {
    char* start = nullptr;
    char32_t character = 0;
  };

  const CharacterMap& map_;
  char* out_ = nullptr;
  char* limit_ = nullptr;
  Last last_;
  std::uint64_t unprintable_ = 0;
  bool ended_ = false;
  std::uint64_t unprintableAtEnd_ = 0;
};

}  // namespace vorn
