// Each way of copying runs of text against a plain byte loop: every byte
// that ends a run and every control byte that does not, at every offset of
// inputs that end inside and on the edges of vector blocks, with the row's
// limit before, on and after the byte. Inputs sit at the very end of their
// allocation, so a copy that reads past them fails under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/listing/text_run.h"

namespace vorn {
namespace {

std::size_t CopyWith(TextRunPath path, const char* in, std::size_t available, char* out,
                     std::size_t limit) {
  switch (path) {
#ifdef __SSE2__
    case TextRunPath::kSse2:
      return Sse2TextRun::Copy(in, available, out, limit);
    case TextRunPath::kAvx2:
      return Avx2TextRun::Copy(in, available, out, limit);
#endif
    default:
      return ScalarTextRun::Copy(in, available, out, limit);
  }
}

std::string NameOf(TextRunPath path) {
  switch (path) {
    case TextRunPath::kScalar:
      return "scalar";
    case TextRunPath::kSse2:
      return "SSE2";
    case TextRunPath::kAvx2:
      return "AVX2";
  }
  return "?";
}

// The bytes that end a run, spelled out apart from the engine's table.
bool Ends(unsigned char byte) {
  for (unsigned char ender : {0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 26, 27})
    if (byte == ender) return true;
  return false;
}

TEST(TextRun, TheBytesThatEndARun) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(EndsTextRun(static_cast<unsigned char>(byte)), Ends(static_cast<unsigned char>(byte)))
        << byte;
}

TEST(TextRun, EveryPathCopiesUpToTheFirstEnderOrTheLimit) {
  // Enders, and control and high bytes that are text and must not stop a
  // vector path that looks closer only at bytes below 32.
  const unsigned char probes[] = {'\t', '\n', '\f', '\r', 14, 15, 26,  27,  0,  7,
                                  8,    11,   1,    16,   31, 32, 127, 128, 255};
  const std::vector<TextRunPath> paths = SupportedTextRunPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), TextRunPath::kScalar);
  constexpr std::size_t kGuard = kTextRunOverwrite;
  constexpr char kUntouched = '#';
  int copies = 0;
  for (TextRunPath path : paths)
    for (std::size_t available : {0, 1, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 97, 130})
      for (unsigned char probe : probes)
        for (std::size_t at = 0; at <= available; ++at) {
          // Text around the probe (or none, at == available), the input
          // ending where its allocation ends.
          const auto in = std::make_unique<char[]>(std::max<std::size_t>(available, 1));
          for (std::size_t i = 0; i < available; ++i) in[i] = static_cast<char>('a' + i % 26);
          if (at < available) in[at] = static_cast<char>(probe);
          const std::size_t firstEnd = at < available && Ends(probe) ? at : available;
          for (std::size_t limit : {std::size_t{0}, at, at + 1, available}) {
            if (limit > available) continue;
            std::vector<char> out(limit + kGuard + 16, kUntouched);
            const std::size_t run = CopyWith(path, in.get(), available, out.data(), limit);
            const std::string context = NameOf(path) + ": " + std::to_string(available) +
                                        " bytes, byte " + std::to_string(probe) + " at " +
                                        std::to_string(at) + ", limit " + std::to_string(limit);
            ASSERT_EQ(run, std::min(firstEnd, limit)) << context;
            ASSERT_EQ(std::memcmp(out.data(), in.get(), run), 0) << context;
            for (std::size_t i = limit + kGuard; i < out.size(); ++i)
              ASSERT_EQ(out[i], kUntouched) << context << ": stored at " << i;
            ++copies;
          }
        }
  EXPECT_GT(copies, 10000);
}

TEST(TextRun, TheChosenPathIsTheWidestUnlessATestChoosesAnother) {
  const std::vector<TextRunPath> paths = SupportedTextRunPaths();
  EXPECT_EQ(ChosenTextRunPath(), paths.back());
  for (TextRunPath path : paths) {
    UseTextRunPath(path);
    EXPECT_EQ(ChosenTextRunPath(), path);
  }
  UseTextRunPath(paths.back());
}

}  // namespace
}  // namespace vorn
