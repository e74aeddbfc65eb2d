// Copying runs of text: the bytes of a file that go to the printer as they
// are, up to the next byte that the listing must act on (a tab, a line end,
// a form feed, a byte 26, ESC, SO or SI).
//
// The formatter copies most of a file this way, so the copy runs on the
// widest vectors the processor has. Each way of copying is a type with a
// static Copy, inlined into the formatter's loop (the AVX2 one into a loop
// compiled for AVX2); which one runs is chosen once, at the first listing, and
// tests choose each in turn (UseTextRunPath) so that every one is checked,
// not only the one the test machine would pick.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace vorn {

// The bytes below 32 that end a run of text, one bit each: those of the
// line structure, those the printer acts on, and those that move the print
// position other than by one column (NUL, BEL, BS, VT). Every other byte
// below 32 is text and goes out as it is.
inline constexpr std::uint32_t kTextRunEnders = 1u << 0 /* NUL */ | 1u << 7 /* BEL */ | 1u << '\b' |
                                                1u << '\t' | 1u << '\n' | 1u << '\v' | 1u << '\f' |
                                                1u << '\r' | 1u << 14 /* SO */ | 1u << 15 /* SI */ |
                                                1u << 26 /* Ctrl-Z */ | 1u << 27 /* ESC */;

// Whether a byte below 32 ends a run of text.
constexpr bool ControlEndsTextRun(unsigned char control) {
  return ((kTextRunEnders >> control) & 1u) != 0;
}

// Whether byte ends a run of text.
constexpr bool EndsTextRun(unsigned char byte) { return byte < 32 && ControlEndsTextRun(byte); }

// Bytes a copy may store beyond the run it returns (whole vectors): the
// caller's output needs that much room past limit.
inline constexpr std::size_t kTextRunOverwrite = 64;

// Each Copy copies the run of text at the start of [in, in + available) to
// out, at most limit bytes (limit <= available), and returns its length.
// out must have room for limit + kTextRunOverwrite bytes; the bytes past the
// run's end that a copy stored there are garbage.

// One byte at a time.
struct ScalarTextRun {
  static std::size_t CopyFrom(const char* in, char* out, std::size_t limit, std::size_t i) {
    while (i < limit && !EndsTextRun(static_cast<unsigned char>(in[i]))) {
      out[i] = in[i];
      ++i;
    }
    return i;
  }
  static std::size_t Copy(const char* in, std::size_t, char* out, std::size_t limit) {
    return CopyFrom(in, out, limit, 0);
  }
};

#ifdef __SSE2__
// Sixteen bytes at a time, each block stored whole before it is looked at:
// a block without a byte below 32 is all text; a byte below 32 is looked up,
// since some (NUL, backspace) are text as well. The last bytes of the input,
// too few for a block, one at a time.
struct Sse2TextRun {
  static std::size_t CopyFrom(const char* in, std::size_t available, char* out, std::size_t limit,
                              std::size_t i) {
    const __m128i highestControl = _mm_set1_epi8(31);
    // i < blocksEnd: i < limit, and a whole block from i on is input.
    const std::size_t blocksEnd = available < 16 ? 0 : std::min(limit, available - 15);
    while (i < blocksEnd) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
      const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, highestControl), block);
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(control));
      if (mask == 0) {
        i += 16;
        continue;
      }
      i += static_cast<std::size_t>(__builtin_ctz(mask));
      if (i >= limit || ControlEndsTextRun(static_cast<unsigned char>(in[i])))
        return std::min(i, limit);
      ++i;
    }
    return std::min(ScalarTextRun::CopyFrom(in, out, limit, i), limit);
  }
  static std::size_t Copy(const char* in, std::size_t available, char* out, std::size_t limit) {
    return CopyFrom(in, available, out, limit, 0);
  }
};

// The same 64 bytes at a time, as two blocks of 32 whose masks are looked at
// together: most runs end inside the first 64 bytes, so the loop rarely
// turns. The last bytes of the input go the SSE2 way. Runs only where the
// processor has AVX2, inside code compiled for it.
struct Avx2TextRun {
  [[gnu::target("avx2")]] static std::size_t Copy(const char* in, std::size_t available, char* out,
                                                  std::size_t limit) {
    const __m256i highestControl = _mm256_set1_epi8(31);
    std::size_t i = 0;
    const std::size_t blocksEnd = available < 64 ? 0 : std::min(limit, available - 63);
    while (i < blocksEnd) {
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), low);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), high);
      const auto lowMask = static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(low, highestControl), low)));
      const auto highMask = static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(high, highestControl), high)));
      const std::uint64_t mask = std::uint64_t{highMask} << 32 | lowMask;
      if (mask == 0) {
        i += 64;
        continue;
      }
      i += static_cast<std::size_t>(__builtin_ctzll(mask));
      if (i >= limit || ControlEndsTextRun(static_cast<unsigned char>(in[i])))
        return std::min(i, limit);
      ++i;
    }
    return Sse2TextRun::CopyFrom(in, available, out, limit, i);
  }
};
#endif

// The ways of copying, narrowest first.
enum class TextRunPath { kScalar, kSse2, kAvx2 };

// The paths this build and this processor can run.
std::vector<TextRunPath> SupportedTextRunPaths();

// The path copies take: the widest supported one, unless a test chose
// another with UseTextRunPath (one of SupportedTextRunPaths), which holds
// for every thread from then on.
TextRunPath ChosenTextRunPath();
void UseTextRunPath(TextRunPath path);

}  // namespace vorn
