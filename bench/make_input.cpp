// Writes a deterministic source-like text for the benchmarks: indented lines
// of mixed length built from program words, some longer than the widest page
// row, tabs, and now and then a form feed. The same seed always gives the
// same bytes, on every machine. With utf8 the words are mostly not ASCII
// (German, French, Greek, Cyrillic, box drawing, quotes, CJK), in UTF-8.
//
//   make_input SIZE_BYTES OUTPUT [crlf|utf8]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// splitmix64: tiny, fast and fully specified, unlike the standard library's
// distributions.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
};

constexpr std::string_view kWords[] = {
    "int",   "return", "if",     "else", "while", "for",         "const",    "static",
    "(",     ")",      "{",      "}",    "=",     "==",          "+",        "->",
    "value", "count",  "buffer", "i",    "0",     "0x1F",        "\"text\"", "std::string",
    "//",    "note:",  "TODO",   "size", "n",     "printf(...)", ";",        "&&"};

constexpr std::string_view kNonAsciiWords[] = {"Übergrößenträger",
                                               "äöüß",
                                               "ÄÖÜ",
                                               "élève",
                                               "Ça",
                                               "ôté",
                                               "garçon",
                                               "naïve",
                                               "αβγδεζ",
                                               "Привет",
                                               "────┼────",
                                               "╔═══╗",
                                               "║",
                                               "日本語",
                                               "“quoted”",
                                               "–",
                                               "=",
                                               "x",
                                               "(",
                                               ")"};

// Target line lengths: mostly short, some past 176 columns (the widest row).
constexpr std::size_t kLengths[] = {0, 8, 20, 32, 40, 48, 60, 72, 80, 100, 140, 190, 300};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_input SIZE_BYTES OUTPUT [crlf|utf8]\n");
    return 2;
  }
  const std::uint64_t size = std::strtoull(argv[1], nullptr, 10);
  const bool crlf = argc > 3 && std::strcmp(argv[3], "crlf") == 0;
  const bool utf8 = argc > 3 && std::strcmp(argv[3], "utf8") == 0;
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  Random random{20261215};
  std::string block;
  std::uint64_t written = 0;
  while (written < size) {
    block.clear();
    while (block.size() < (1u << 20)) {
      if (random.Below(2000) == 0) block += '\f';
      std::size_t indent = random.Below(4);
      if (random.Below(3) == 0)
        block.append(indent, '\t');
      else
        block.append(indent * 4, ' ');
      const std::size_t length = kLengths[random.Below(std::size(kLengths))];
      std::size_t line = 0;
      while (line < length) {
        std::string_view word = utf8 ? kNonAsciiWords[random.Below(std::size(kNonAsciiWords))]
                                     : kWords[random.Below(std::size(kWords))];
        block += word;
        block += random.Below(16) == 0 ? '\t' : ' ';
        line += word.size() + 1;
      }
      block += crlf ? "\r\n" : "\n";
    }
    std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - written));
    if (std::fwrite(block.data(), 1, take, out) != take) {
      std::perror(argv[2]);
      return 1;
    }
    written += take;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
