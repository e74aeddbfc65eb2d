#include "engine/text/character_decoder.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/text/utf8.h"

namespace vorn {
namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kEndOfText = 0x1A;
constexpr char32_t kByteOrderMark = 0xFEFF;

bool EndsPlainAscii(unsigned char byte) {
  return byte == kEscape || byte == kEndOfText || (byte & 0xFE) == 0x0E;
}

#ifdef __SSE2__
// The bytes of block that end a run of plain ASCII, as their high bits.
__m128i PlainAsciiStops(__m128i block) {
  const __m128i escape = _mm_set1_epi8(static_cast<char>(kEscape));
  const __m128i endOfText = _mm_set1_epi8(static_cast<char>(kEndOfText));
  const __m128i shiftIn = _mm_set1_epi8(0x0F);
  const __m128i one = _mm_set1_epi8(1);
  const __m128i shift = _mm_cmpeq_epi8(_mm_or_si128(block, one), shiftIn);  // SO or SI
  const __m128i escapeOrEnd =
      _mm_or_si128(_mm_cmpeq_epi8(block, escape), _mm_cmpeq_epi8(block, endOfText));
  return _mm_or_si128(block, _mm_or_si128(escapeOrEnd, shift));
}
#endif

}  // namespace

const unsigned char* PlainAsciiEnd(const unsigned char* p, const unsigned char* end) {
#ifdef __SSE2__
  // Sixteen bytes first: between the words of other scripts the runs are
  // short. Then sixty-four a step while no block stops the run, then sixteen.
  const auto load = [](const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  if (end - p >= 16) {
    const int stops = _mm_movemask_epi8(PlainAsciiStops(load(p)));
    if (stops != 0) return p + __builtin_ctz(static_cast<unsigned>(stops));
    p += 16;
  }
  while (end - p >= 64) {
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(PlainAsciiStops(load(p)), PlainAsciiStops(load(p + 16))),
                     _mm_or_si128(PlainAsciiStops(load(p + 32)), PlainAsciiStops(load(p + 48))));
    if (_mm_movemask_epi8(stops) != 0) break;
    p += 64;
  }
  while (end - p >= 16) {
    const int stops = _mm_movemask_epi8(PlainAsciiStops(load(p)));
    if (stops != 0) return p + __builtin_ctz(static_cast<unsigned>(stops));
    p += 16;
  }
#endif
  while (p != end && *p < 0x80 && !EndsPlainAscii(*p)) ++p;
  return p;
}

namespace {

class Utf8Decoder final : public CharacterDecoder {
 public:
  void Decode(const unsigned char* p, const unsigned char* end, CodeWriter& out) override {
    if (!carry_.Empty()) {
      const Utf8Sequence sequence = carry_.Complete(p, end);
      if (sequence.length == 0) return;
      PutFirstOrLater(sequence, out);
    } else if (atStart_ && p != end) {
      const Utf8Sequence sequence = DecodeUtf8Sequence(p, end);
      if (sequence.length == 0) {
        carry_.Keep(p, end);
        return;
      }
      p += sequence.length;
      PutFirstOrLater(sequence, out);
    }
    while (p != end) {
      if (*p < 0x80) {
        const unsigned char* plainEnd = PlainAsciiEnd(p, end);
        if (plainEnd != p) {
          out.PutAscii(p, plainEnd);
          p = plainEnd;
        } else {
          out.Put(*p++);  // ESC, SO, SI or the end of text
        }
        continue;
      }
      const Utf8Sequence sequence = DecodeUtf8Sequence(p, end);
      if (sequence.length == 0) {
        carry_.Keep(p, end);
        break;
      }
      p += sequence.length;
      if (sequence.valid) [[likely]]
        out.Put(sequence.character);
      else
        out.PutInvalid();
    }
  }

  bool Drain(CodeWriter& out, bool inputEnded) override {
    if (inputEnded && !carry_.Empty()) {
      out.PutInvalid();
      carry_.Clear();
    }
    return true;
  }

  bool PassesAsciiThrough() const override { return carry_.Empty() && !atStart_; }

 private:
  // A byte order mark that starts the text says it is UTF-8; it is no
  // character of the text.
  void PutFirstOrLater(const Utf8Sequence& sequence, CodeWriter& out) {
    if (!sequence.valid)
      out.PutInvalid();
    else if (!atStart_ || sequence.character != kByteOrderMark)
      out.Put(sequence.character);
    atStart_ = false;
  }

  Utf8Carry carry_;
  bool atStart_ = true;
};

// Windows-1252 at 0x80 to 0x9F; the five bytes it leaves free read as the
// C1 controls of the same number, as in the WHATWG Encoding Standard.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// An encoding of one byte per character, with ASCII below 128: each byte's
// entry looked up once.
class SingleByteDecoder final : public CharacterDecoder {
 public:
  SingleByteDecoder(TextEncoding::Kind kind, const CharacterMap& map) {
    for (int byte = 0; byte < 256; ++byte) {
      char32_t c = static_cast<char32_t>(byte);
      if (kind == TextEncoding::Kind::Cp1252 && byte >= 0x80 && byte < 0xA0)
        c = kCp1252High[byte - 0x80];
      characters_[byte] = c;
      entries_[byte] = map.Entry(c);
    }
  }

  void Decode(const unsigned char* p, const unsigned char* end, CodeWriter& out) override {
    while (p != end) {
      if (*p < 0x80) {
        const unsigned char* plainEnd = PlainAsciiEnd(p, end);
        if (plainEnd != p) {
          out.PutAscii(p, plainEnd);
          p = plainEnd;
          continue;
        }
      }
      out.Put(characters_[*p], entries_[*p]);
      ++p;
    }
  }

  bool Drain(CodeWriter&, bool) override { return true; }
  bool PassesAsciiThrough() const override { return true; }

 private:
  char32_t characters_[256];
  CharacterEntry entries_[256];
};

}  // namespace

std::unique_ptr<CharacterDecoder> MakeUtf8Decoder() { return std::make_unique<Utf8Decoder>(); }

std::unique_ptr<CharacterDecoder> MakeSingleByteDecoder(TextEncoding::Kind kind,
                                                        const CharacterMap& map) {
  return std::make_unique<SingleByteDecoder>(kind, map);
}

}  // namespace vorn
