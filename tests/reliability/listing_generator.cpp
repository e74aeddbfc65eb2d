#include "tests/reliability/listing_generator.h"

#include <iterator>

#include "tests/support/utf8_of.h"

namespace vorn::reference {

using testing::Utf8Of;

const char* const kPaths[] = {
    "/src/a.txt",
    "MAIN.TXT",                                    // no separator: nothing shown
    "C:\\Projects\\Listing\\Source\\Main.txt",     // backslashes, 35 bytes
    "/home/user/projects/vorn/src/formatter.cpp",  // shortened to 28
    "/home/user/abcdefghijklmnopqrstu",            // 32 bytes, tail of 22
    "/home/user/abcdefghijklmnop.txt",             // 31 bytes, tail of 26
    "/twenty/nine/bytes/long/x.txt",               // 29: whole
    "/thirty/bytes/long/path/xy.txt",              // 30: shortened
    "abcdefghijklmnopqrstuvwxyz01234/",            // the only separator is the last byte
    "/x/a-file-name-of-exactly-forty-bytes.txt",   // "..." and the tail
    // A tail so long that the file part runs past the date's column and the
    // page label's: both must follow it.
    "/data/an-extremely-long-file-name-that-goes-on-and-on-and-on-past-the-middle-of-"
    "the-header-and-further-past-the-place-where-the-page-label-would-stand-in-a-wide-"
    "landscape-listing.txt",
    // Names with bytes that would command the printer or break the line.
    "/tmp/\033E\n\016x\177.txt",
    "/home/user/\033%-12345X@PJL SET PASSWORD=1/\017\033E-a-reset-in-the-name\r\n.txt",
};
const int kPathCount = static_cast<int>(sizeof kPaths / sizeof kPaths[0]);

Geometry GeometryOf(const Settings& s) {
  int columns = s.compressed ? (s.landscape ? 176 : 133) : (s.landscape ? 105 : 80);
  int halfInches = s.landscape ? 15 : 20;
  return {columns, halfInches * s.linesPerInch / 2};
}

namespace {

char TextByte(Random& random) {
  int kind = random.Below(20);
  if (kind == 0) return '\0';
  if (kind == 1) return '\x1b';
  if (kind == 2) return static_cast<char>(128 + random.Below(128));
  if (kind == 3) return static_cast<char>(1 + random.Below(31));  // control bytes, any
  return static_cast<char>('!' + random.Below(94));
}

std::string LineEnd(Random& random) {
  switch (random.Below(5)) {
    case 0:
      return "\r";
    case 1:
      return "\n";
    case 2:
      return "\n\r";
    default:
      return "\r\n";
  }
}

// Lengths where a row is full: the first row holds columns - 8 bytes, every
// continuation row columns - 13 more.
int LengthNearAWrap(Random& random, const Geometry& g) {
  int rows = random.Below(3);
  int full = g.columns - 8 + rows * (g.columns - 13);
  return full - 2 + random.Below(5);
}

// The first character of each block of 256.
constexpr char32_t kCharacterBlocks[16] = {
    0x0080,   // C1 controls, Latin-1 letters and signs
    0x0100,   // Latin Extended-A and B: ő, Ł, ...
    0x0300,   // combining marks, Greek
    0x0400,   // Cyrillic
    0x1E00,   // Latin Extended Additional: ấ, ...
    0x2000,   // spaces, dashes, quotes, bullet
    0x20D0,   // combining marks for symbols, letterlike symbols: Ω, Å
    0x2190,   // arrows, mathematical operators
    0x2300,   // technical: ⌂, ⌐, ⌠
    0x2500,   // box drawing, blocks, shapes
    0x2600,   // symbols: ☺, ♠, ♪
    0x3000,   // CJK punctuation, kana
    0x4E00,   // CJK ideographs
    0xFE00,   // variation selectors, the byte order mark
    0xFF00,   // full-width forms, the replacement character
    0x1F600,  // emoji, four bytes in UTF-8
};

char32_t BlockCharacter(unsigned block, unsigned offset) {
  return kCharacterBlocks[block % 16] + offset % 256;
}

}  // namespace

std::string Utf8FromBytes(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      const unsigned offset = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
      text += Utf8Of(BlockCharacter(byte, offset));
    }
  }
  return text;
}

std::string Utf8FromGenerated(const std::string& generated, Random& random) {
  // Characters that each take another way through the mapping, picked more
  // often than the blocks would: PC-8's pictures at control codes (at LF,
  // CR, ESC, 26 and 127 among them), letters both sets have, letters they
  // lack, marks that compose and marks that do not, box lines, quotes and
  // dashes, what neither set has, the byte order mark.
  static constexpr char32_t kOften[] = {0x263A, 0x25D9, 0x266A, 0x2192,  0x2190, 0x2302,
                                        0x2022, 0x00E9, 0x00FC, 0x00DC,  0x0151, 0x0301,
                                        0x0308, 0x030A, 0x0338, 0x2500,  0x253C, 0x201C,
                                        0x2013, 0x20AC, 0x65E5, 0x1F600, 0xFEFF, 0x00A0};
  std::string text;
  for (char c : generated) {
    if (static_cast<unsigned char>(c) < 0x80)
      text += c;
    else if (random.Percent(40))
      text += Utf8Of(kOften[random.Below(static_cast<int>(std::size(kOften)))]);
    else
      text += Utf8Of(BlockCharacter(static_cast<unsigned>(random.Below(16)),
                                    static_cast<unsigned>(random.Below(256))));
  }
  return text;
}

std::string GenerateInput(Random& random, const Geometry& g) {
  std::string input;
  int segments = 1 + random.Below(10);
  for (int s = 0; s < segments; ++s) {
    switch (random.Below(9)) {
      case 0:
      case 1: {  // a line of text around a wrap point
        int length = LengthNearAWrap(random, g);
        for (int i = 0; i < length; ++i) input += TextByte(random);
        input += LineEnd(random);
        break;
      }
      case 2: {  // short lines that end around the end of a page
        int lines = g.linesPerPage - 2 - 3 + random.Below(7);
        for (int i = 0; i < lines; ++i) {
          if (random.Percent(30)) input += TextByte(random);
          input += random.Percent(80) ? "\n" : "\r\n";
        }
        break;
      }
      case 3: {  // tabs at every offset of a stop, also across a wrap
        int before = random.Percent(50) ? random.Below(9) : LengthNearAWrap(random, g) - 6;
        for (int i = 0; i < before; ++i) input += 'a' + static_cast<char>(random.Below(26));
        for (int t = 1 + random.Below(3); t > 0; --t) {
          input += '\t';
          if (random.Percent(50)) input += static_cast<char>('A' + random.Below(26));
        }
        break;
      }
      case 4:
        input += '\f';
        break;
      case 5:
        input += LineEnd(random);
        break;
      case 6: {  // lone CRs before other bytes
        input += '\r';
        input += "\f\t\rxy\x1b"[random.Below(6)];
        break;
      }
      case 7: {  // any bytes at all
        int length = random.Below(40);
        for (int i = 0; i < length; ++i) input += static_cast<char>(random.Below(256));
        break;
      }
      default: {
        int length = random.Below(20);
        for (int i = 0; i < length; ++i) input += TextByte(random);
        break;
      }
    }
  }
  if (random.Percent(8)) {  // byte 26 ends the file early; what follows is never read
    std::size_t at = static_cast<std::size_t>(random.Below(static_cast<int>(input.size()) + 1));
    input.insert(at,
                 "\x1a"
                 "after the end\r\n");
  }
  return input;
}

}  // namespace vorn::reference
