// Text read in an encoding: each character's code in PC-8 and Roman-8, plain
// forms, "?" and its count (which ends with the text), combining marks,
// transparent codes, invalid UTF-8 and invalid wide units, reads cut
// anywhere, auto's test, other encodings, encoding names, the header's
// strings, and listings: the header with a non-ASCII path and a German date,
// a wrapped line.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "engine/listing/listing_header.h"
#include "engine/text/encoded_file_reader.h"
#include "engine/text/text_encoding.h"
#include "tests/support/error_of.h"
#include "tests/support/fakes.h"
#include "tests/support/memory_spooler.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/scratch_dir.h"

namespace vorn {
namespace {

using testing::MemoryFileOpener;

const TextEncoding kUtf8{TextEncoding::Kind::Utf8, {}};
constexpr std::size_t kChunkSizes[] = {1, 2, 3, 5, 7, 4096};

struct Encoded {
  std::string codes;
  std::uint64_t unprintable = 0;
};

// The stream an EncodedFileReader yields for bytes read chunkSize at a time.
Encoded Encode(const std::string& bytes, const TextEncoding& encoding, SymbolSet set,
               std::size_t chunkSize) {
  MemoryFileOpener files;
  files.chunkSize = chunkSize;
  files.files["/t"].bytes = bytes;
  EncodedFileReader reader(files.Open("/t"), encoding, set);
  Encoded encoded;
  for (int c = reader.Get(); c >= 0; c = reader.Get()) encoded.codes += static_cast<char>(c);
  reader.Close();
  encoded.unprintable = reader.Unprintable();
  return encoded;
}

struct MappingCase {
  const char* text;  // UTF-8
  std::string pc8;
  std::uint64_t pc8Unprintable;
  std::string roman8;
  std::uint64_t roman8Unprintable;
};

// Each case: the text, then its PC-8 codes and "?" count, then Roman-8's;
// ESC before a code means: send it as transparent print data. A string is
// split where a hex escape would take the next letter along.
const MappingCase kMappingCases[] = {
    // Letters both sets have.
    {"Grüße",
     "Gr\x81\xE1"
     "e",
     0,
     "Gr\xCF\xDE"
     "e",
     0},
    {"Ça été à Noël",
     "\x80"
     "a \x82t\x82 \x85 No\x89l",
     0,
     "\xB4"
     "a \xC5t\xC5 \xC8 No\xCDl",
     0},
    // Letters only Roman-8 has: PC-8 prints their plain form.
    {"ÀÕ Ørsted Łódź",
     "AO Orsted L\xA2"
     "dz",
     0,
     "\xA1\xE9 \xD2rsted L\xC6"
     "dz",
     0},
    // Box drawing: PC-8's own lines; heavy and rounded ones become the light
    // ones; Roman-8 draws them with - | = +.
    {"┌─┐│└┘╔═╗━┃╭╮", "\xDA\xC4\xBF\xB3\xC0\xD9\xC9\xCD\xBB\xC4\xB3\xDA\xBF", 0, "+-+|+++=+-|++",
     0},
    // Quotes, dashes, spaces: Roman-8 has the em dash, both the no-break space.
    {"“x” ‘y’ – — − a\u00A0b\u202Fc\u3000d",
     "\"x\" 'y' - - - a\xFF"
     "b c d",
     0,
     "\"x\" 'y' - \xF6 - a\xA0"
     "b c d",
     0},
    // Neither set: the euro, a trade mark and a CJK character print as their
    // Latin forms, an emoji of four bytes and an emoji with its variation
    // selector (a mark, dropped) as "?".
    {"€ ™ 日 😀 ❤️.", "EUR (TM) ri ? ?.", 2, "EUR (TM) ri ? ?.", 2},
    // Characters PC-8 prints at control codes and at 127; Roman-8 has the
    // arrow's Latin form.
    {"☺→⌂", "\x1B\x01\x1B\x1A\x1B\x7F", 0, "?->?", 2},
    // Canonical equivalents and decompositions: Angstrom sign, Ohm sign,
    // Greek with accents, Greek mu as the micro sign.
    // Roman-8 prints the Greek letters it lacks as their Latin forms.
    {"Å Ω άφ μ", "\x8F \xEA \xE0\xED \xE6", 0, "\xD0 O af \xF3", 0},
    // The text's own controls: ESC, SO, SI marked; the others as they are.
    {"a\x1B"
     "b\x0E\x0F\x01\x7F\t\r\n\f\x1A",
     "a\x1B\x1B"
     "b\x1B\x0E\x1B\x0F\x01\x7F\t\r\n\f\x1A",
     0,
     "a\x1B\x1B"
     "b\x1B\x0E\x1B\x0F\x01\x7F\t\r\n\f\x1A",
     0},
    // Invalid UTF-8: one "?" for each maximal subpart (a byte that starts no
    // sequence, or a sequence up to the byte that does not fit): overlong
    // forms, a surrogate, beyond U+10FFFF, cut off, cut off at the end.
    {"a\xFF"
     "b \xC0\xAF \xE0\x80\xAF \xF0\x8F\xBF\xBF \xED\xA0\x80 \xF4\x90\x80\x80 "
     "\xE2\x82x \xF0\x9F\x98! \xE2\x82",
     "a?b ?? ??? ???? ??? ???? ?x ?! ?", 20, "a?b ?? ??? ???? ??? ???? ?x ?! ?", 20},
    // Combining marks join their letter where Unicode composes the pair: é
    // and Å composed; ấ prints as â, ǖ as ü, ő as o (the marks the set cannot
    // show dropped); a mark with no letter before it is "?", marks after it
    // join that "?"; a mark after a blank is dropped, one after a Latin form
    // joins its last letter (Ŕ, printed as R).
    {"e\u0301 A\u030A a\u0302\u0301 u\u0308\u0304 o\u030B \u0301x\n\u0301\u0301 €\u0301",
     "\x82 \x8F \x83 \x81 o x\n? EUR", 1, "\xC5 \xD0 \xC0 \xCF o x\n? EUR", 1},
    {"\u0301", "?", 1, "?", 1},
    // A letter Roman-8 lacks, with a mark: its Latin form takes the mark.
    {"α\u0301", "\xE0", 0, "\xC4", 0},
    // A character of no script and a mark: one "?", counted once.
    {"☠\u0301", "?", 1, "?", 1},
    // A byte order mark starts the text; anywhere else it is a character.
    {"\uFEFFab\uFEFF", "ab?", 1, "ab?", 1},
};

TEST(EncodedFileReaderTest, Utf8LinesInBothSymbolSetsAtEveryChunkSize) {
  for (const MappingCase& c : kMappingCases) {
    for (std::size_t chunk : kChunkSizes) {
      const Encoded pc8 = Encode(c.text, kUtf8, SymbolSet::Pc8, chunk);
      EXPECT_EQ(pc8.codes, c.pc8) << c.text << " in chunks of " << chunk;
      EXPECT_EQ(pc8.unprintable, c.pc8Unprintable) << c.text;
      const Encoded roman8 = Encode(c.text, kUtf8, SymbolSet::Roman8, chunk);
      EXPECT_EQ(roman8.codes, c.roman8) << c.text << " in chunks of " << chunk;
      EXPECT_EQ(roman8.unprintable, c.roman8Unprintable) << c.text;
    }
  }
}

// Pieces of text whose codes do not depend on their neighbours, strung
// together at random: the stream is the codes strung together, however the
// reads cut the text (the ASCII runs are long enough for 16-byte blocks).
TEST(EncodedFileReaderTest, RandomTextEqualsItsPiecesAtEveryChunkSize) {
  struct Piece {
    std::string text, pc8;
    std::uint64_t unprintable;
  };
  const Piece pieces[] = {
      {"the quick brown fox jumps over", "the quick brown fox jumps over", 0},
      {"\t\r\n\f\x01\x7F~ ", "\t\r\n\f\x01\x7F~ ", 0},
      {"\x1B", "\x1B\x1B", 0},
      {"\x0F", "\x1B\x0F", 0},
      {"ü", "\x81", 0},
      {"e\u0301", "\x82", 0},
      {"\n\u0301", "\n?", 1},
      {"─", "\xC4", 0},
      {"→", "\x1B\x1A", 0},
      {"😀", "?", 1},
      {"\xE2\x82", "?", 1},
      {"\xFF", "?", 1},
      {"“", "\"", 0},
  };
  std::mt19937 random(20240501);
  std::string text, expected;
  std::uint64_t unprintable = 0;
  while (text.size() < 3 * EncodedFileReader::kSliceBytes) {
    const Piece& piece = pieces[random() % std::size(pieces)];
    text += piece.text;
    expected += piece.pc8;
    unprintable += piece.unprintable;
  }
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, text.size()}) {
    const Encoded encoded = Encode(text, kUtf8, SymbolSet::Pc8, chunk);
    EXPECT_TRUE(encoded.codes == expected) << "in chunks of " << chunk;
    EXPECT_EQ(encoded.unprintable, unprintable) << "in chunks of " << chunk;
  }
}

// Random bytes, often pieces of UTF-8 sequences, in encodings of every kind
// (stateful ISO-2022-JP through iconv too): the same stream at every
// chunking, and a well-formed one, where ESC is always followed by a code
// below 32 or 127 and SO, SI and ESC never stand alone.
TEST(EncodedFileReaderTest, RandomBytesGiveOneWellFormedStreamAtEveryChunking) {
  const std::string pieces[] = {"\xC3",     "\xA9", "\xE2\x94", "\x80",        "\xF0\x9F\x98",
                                "\xCC\x81", "\x1B", "\x0E",     "a",           "\n",
                                "\xFF",     "\xED", "\x1B$B",   "\xEF\xBB\xBF"};
  const auto wellFormed = [](const std::string& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto c = static_cast<unsigned char>(codes[i]);
      if (c == 0x0E || c == 0x0F) return false;
      if (c != 0x1B) continue;
      if (++i == codes.size()) return false;
      const auto code = static_cast<unsigned char>(codes[i]);
      if (code >= 0x20 && code != 0x7F) return false;
    }
    return true;
  };
  std::mt19937 random(99);
  for (const char* name : {"utf-8", "latin1", "cp1252", "UTF-16LE", "ISO-2022-JP", "SHIFT_JIS"}) {
    const TextEncoding encoding = ParseEncodingName(name).encoding;
    for (int round = 0; round < 30; ++round) {
      std::string bytes;
      while (bytes.size() < 200) {
        if (random() % 2 != 0)
          bytes += pieces[random() % std::size(pieces)];
        else
          bytes += static_cast<char>(random());
      }
      const Encoded whole = Encode(bytes, encoding, SymbolSet::Pc8, bytes.size());
      EXPECT_TRUE(wellFormed(whole.codes)) << name << " round " << round;
      for (std::size_t chunk : {1, 2, 3, 7}) {
        const Encoded chunked = Encode(bytes, encoding, SymbolSet::Pc8, chunk);
        EXPECT_TRUE(chunked.codes == whole.codes)
            << name << " round " << round << " chunk " << chunk;
        EXPECT_EQ(chunked.unprintable, whole.unprintable) << name << " round " << round;
      }
    }
  }
}

// Long runs of ASCII, which go on without a copy, next to a character that
// the file's reads cut, a mark in the next read, and a byte order mark.
TEST(EncodedFileReaderTest, LongAsciiRunsNextToCutCharacters) {
  const std::string a(98, 'a'), b(100, 'b');
  // The first byte is read alone, then a slice: "x" ends the slice's
  // first 2 bytes short of its end.
  std::string e, pc8e;
  for (std::size_t i = 0; i < EncodedFileReader::kSliceBytes / 2 - 1; ++i) {
    e += "é";
    pc8e += '\x82';
  }
  struct Case {
    std::string text, codes;
    std::size_t chunk;
  };
  const Case cases[] = {
      {a + "\xE2\x82" + b, a + "?" + b, 100},
      {a + "\xC3" + b + "\xA9", a + "?" + b + "?", 99},
      {a + "ae\u0301" + b, a + "a\x82" + b, 100},
      {a + "\n\uFEFF" + b, a + "\n?" + b, 4096},
      // A sequence cut by the end of the reader's own slice of the file.
      {e + "x\xE2\x82" + b, pc8e + "x?" + b, 1 << 20},
  };
  for (const Case& c : cases) {
    const Encoded encoded = Encode(c.text, kUtf8, SymbolSet::Pc8, c.chunk);
    EXPECT_TRUE(encoded.codes == c.codes) << c.text;
  }
}

// A character cut by the reader's own pieces of the file, and a mark after
// the end of one piece joining the letter at the end of the last.
TEST(EncodedFileReaderTest, CharactersAcrossTheReadersPieces) {
  struct Case {
    const char* tail;
    std::string codes;
  };
  const Case cases[] = {{"e\u0301!", "\x82!"}, {"ü!", "\x81!"}, {"😀!", "?!"}, {"→!", "\x1B\x1A!"}};
  const std::size_t slice = EncodedFileReader::kSliceBytes;
  for (const Case& c : cases) {
    for (std::size_t prefix = slice - 4; prefix <= slice + 1; ++prefix) {
      const std::string ascii(prefix, 'a');
      const Encoded encoded = Encode(ascii + c.tail, kUtf8, SymbolSet::Pc8, 1 << 20);
      EXPECT_TRUE(encoded.codes == ascii + c.codes) << c.tail << " after " << prefix;
    }
  }
}

TEST(TextEncodingTest, AutoSeesWhetherTheWholeFileIsUtf8) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"Grüße ─ 😀", true},
      {"\xEF\xBB\xBF"
       "ok",
       true},
      {"caf\xE9", false},   // Latin-1
      {"\xC0\xAF", false},  // overlong
      {"\xE0\x80\xAF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // cut off at the end
  };
  // Every place in a 16-byte block, in one read and in reads of every small
  // size.
  for (const Case& c : cases) {
    for (std::size_t prefix = 0; prefix < 20; ++prefix) {
      for (std::size_t chunk : {prefix % 7 + 1, std::size_t{4096}}) {
        MemoryFileOpener files;
        files.chunkSize = chunk;
        files.files["/t"].bytes = std::string(prefix, 'a') + c.bytes + std::string(20, 'b');
        auto reader = files.Open("/t");
        EXPECT_EQ(ReadsAsUtf8(*reader), c.utf8) << c.bytes << " after " << prefix;
      }
    }
  }
}

TEST(TextEncodingTest, OtherEncodingsInPc8) {
  struct Case {
    const char* name;
    std::string bytes, pc8;
    std::uint64_t unprintable;
  };
  const Case cases[] = {
      {"latin1",
       "Gr\xFC\xDF"
       "e caf\xE9",
       "Gr\x81\xE1"
       "e caf\x82",
       0},
      {"latin1", "\x93\x1B", "?\x1B\x1B", 1},  // a C1 control; ESC marked
      {"cp1252", "\x93x\x94 \x96 \x80 \x81 \xE9", "\"x\" - EUR ? \x82", 1},
      {"ISO-8859-2", "\xF5 \xB3", "o l", 0},  // through iconv
      {"ISO-8859-15", "\xA4", "EUR", 0},
      {"UTF-16LE", std::string("A\0\xFC\0\n\0\x1B\0", 8), "A\x81\n\x1B\x1B", 0},
      {"UTF-16LE", std::string("A\0B", 3), "A?", 1},  // cut off at the end
  };
  for (const Case& c : cases) {
    const EncodingChoice choice = ParseEncodingName(c.name);
    for (std::size_t chunk : kChunkSizes) {
      const Encoded encoded = Encode(c.bytes, choice.encoding, SymbolSet::Pc8, chunk);
      EXPECT_EQ(encoded.codes, c.pc8) << c.name << " in chunks of " << chunk;
      EXPECT_EQ(encoded.unprintable, c.unprintable) << c.name;
    }
  }
}

// The code units of an encoding of fixed unit size: 2 or 4 bytes, little-
// or big-endian.
struct WideEncoding {
  const char* name;
  std::size_t unitSize;
  bool bigEndian;
};

std::string Units(const WideEncoding& encoding, const std::vector<std::uint32_t>& units) {
  std::string bytes;
  for (std::uint32_t unit : units)
    for (std::size_t i = 0; i < encoding.unitSize; ++i) {
      const std::size_t shift = 8 * (encoding.bigEndian ? encoding.unitSize - 1 - i : i);
      bytes += static_cast<char>(unit >> shift & 0xFF);
    }
  return bytes;
}

// What the system's iconv makes of bytes, leaving out what it cannot
// convert (iconv -c), as UTF-8.
std::string IconvLeavingOut(const std::string& bytes, const char* name) {
  testing::ScratchDir scratch;
  const std::string path = scratch.Write("in", bytes);
  const std::string command = std::string("iconv -c -f ") + name + " -t UTF-8 " + path;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "(no iconv)";
  std::string out;
  char buffer[256];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// One invalid unit of an encoding of wide units (a lone surrogate, a code
// beyond U+10FFFF) is one "?", and the text after it reads as it would
// without it, as iconv -c gives it: the decoder skips the whole unit, not a
// byte of it.
TEST(TextEncodingTest, AnInvalidWideUnitIsOneQuestionMark) {
  const WideEncoding encodings[] = {
      {"UTF-16LE", 2, false}, {"UTF-16BE", 2, true}, {"UTF-32LE", 4, false},
      {"UTF-32BE", 4, true},  {"UCS-2LE", 2, false},
  };
  // "ab" "ü" "cdefg": PC-8 has ü at 0x81.
  const std::vector<std::uint32_t> text = {'a', 'b', 0xFC, 'c', 'd', 'e', 'f', 'g', '\n'};
  const std::string pc8 =
      "ab\x81"
      "cdefg\n";
  for (const WideEncoding& encoding : encodings) {
    std::vector<std::uint32_t> invalid = {0xD800, 0xDC00, 0xDBFF};
    if (encoding.unitSize == 4) invalid.insert(invalid.end(), {0x110000, 0xFFFFFFFF});
    for (const std::uint32_t bad : invalid)
      for (const std::size_t at : {0, 1, 3, 8}) {
        std::vector<std::uint32_t> units = text;
        units.insert(units.begin() + static_cast<std::ptrdiff_t>(at), bad);
        const std::string bytes = Units(encoding, units);
        std::string expected = pc8;
        expected.insert(at, "?");
        SCOPED_TRACE(::testing::Message()
                     << encoding.name << " " << std::hex << bad << " at " << std::dec << at);
        // The system's own iconv leaves out just that unit.
        EXPECT_EQ(IconvLeavingOut(bytes, encoding.name),
                  "ab\xC3\xBC"
                  "cdefg\n");
        const TextEncoding parsed = ParseEncodingName(encoding.name).encoding;
        for (std::size_t chunk : kChunkSizes) {
          const Encoded encoded = Encode(bytes, parsed, SymbolSet::Pc8, chunk);
          EXPECT_EQ(encoded.codes, expected) << "in chunks of " << chunk;
          EXPECT_EQ(encoded.unprintable, 1u) << "in chunks of " << chunk;
        }
      }
  }
}

TEST(TextEncodingTest, PlainAsciiComesOutAsItWentIn) {
  std::mt19937 random(7);
  std::string ascii;
  while (ascii.size() < 100000) {
    const auto byte = static_cast<char>(random() % 128);
    if (byte != 0x1B && byte != 0x0E && byte != 0x0F) ascii += byte;
  }
  for (const char* name : {"utf-8", "latin1", "cp1252", "ISO-8859-2"}) {
    const TextEncoding encoding = ParseEncodingName(name).encoding;
    for (SymbolSet set : {SymbolSet::Pc8, SymbolSet::Roman8}) {
      const Encoded encoded = Encode(ascii, encoding, set, 4096);
      EXPECT_TRUE(encoded.codes == ascii) << name;
      EXPECT_EQ(encoded.unprintable, 0u);
    }
  }
}

TEST(TextEncodingTest, Names) {
  using Kind = TextEncoding::Kind;
  struct Case {
    const char* name;
    EncodingChoice choice;
  };
  const Case cases[] = {
      {"UTF-8", {false, {Kind::Utf8, {}}}},
      {"utf8", {false, {Kind::Utf8, {}}}},
      {"Latin1", {false, {Kind::Latin1, {}}}},
      {"ISO-8859-1", {false, {Kind::Latin1, {}}}},
      {"CP1252", {false, {Kind::Cp1252, {}}}},
      {"Windows-1252", {false, {Kind::Cp1252, {}}}},
      {"AUTO", {true, {}}},
      {"iso-8859-2", {false, {Kind::System, "iso-8859-2"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEncodingName(c.name), c.choice) << c.name;

  EXPECT_EQ(testing::ErrorOf([] { ParseEncodingName("klingon"); }, kException),
            "Unknown text encoding \"klingon\": use utf-8, latin1, cp1252, auto, bytes or a name "
            "that iconv --list shows");
  for (const char* unknown : {"", "utf-8//TRANSLIT", "latin1//IGNORE", "ISO-8859-2//TRANSLIT"})
    EXPECT_FALSE(FindEncodingName(unknown).has_value()) << unknown;
  EXPECT_FALSE(FindEncodingName(std::string_view("utf-8\0x", 7)).has_value());
}

TEST(TextEncodingTest, DateNamesInTheLocalesCharacterSet) {
  const std::string saved = std::setlocale(LC_TIME, nullptr);
  ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
  const TextEncoding ascii = DateNamesEncoding();
  EXPECT_EQ(ascii.kind, TextEncoding::Kind::System);
  EXPECT_EQ(MapText("M\xE4rz", ascii, SymbolSet::Pc8).codes, "M?rz");
  if (std::setlocale(LC_TIME, "C.UTF-8") != nullptr) {
    EXPECT_EQ(DateNamesEncoding(), kUtf8);
  }
  std::setlocale(LC_TIME, saved.c_str());
}

// The header's path and date: one byte per character, so that the header's
// column arithmetic and the shortened path count characters.
TEST(TextEncodingTest, HeaderStrings) {
  struct Case {
    std::string text;
    TextEncoding encoding;
    SymbolSet set;
    std::string codes;
    std::uint64_t unprintable;
  };
  const TextEncoding latin1{TextEncoding::Kind::Latin1, {}};
  const Case cases[] = {
      {"/home/jürgen/Grüße.txt", kUtf8, SymbolSet::Pc8,
       "/home/j\x81rgen/Gr\x81\xE1"
       "e.txt",
       0},
      {"Mittwoch, 5. März 2003", kUtf8, SymbolSet::Pc8, "Mittwoch, 5. M\x84rz 2003", 0},
      {"Mittwoch, 5. M\xE4rz 2003", latin1, SymbolSet::Roman8, "Mittwoch, 5. M\xCCrz 2003", 0},
      // Controls keep their code, unmarked: the header sends all of them as
      // transparent print data.
      {"/a\x1B\n☺\xFF.txt", kUtf8, SymbolSet::Pc8, "/a\x1B\n\x01?.txt", 1},
  };
  for (const Case& c : cases) {
    const MappedText mapped = MapText(c.text, c.encoding, c.set);
    EXPECT_EQ(mapped.codes, c.codes) << c.text;
    EXPECT_EQ(mapped.unprintable, c.unprintable) << c.text;
  }

  // Shortened by characters: in bytes, the head would lose a character.
  const std::string path =
      MapText("/home/jürgen/projekte/übersicht/a.txt", kUtf8, SymbolSet::Pc8).codes;
  EXPECT_EQ(ShortenPath(path), "/home/j\x81rgen/projek.../a.txt");
}

TEST(TextEncodingTest, UnprintableCharactersLine) {
  EXPECT_EQ(UnprintableCharactersLine(3, SymbolSet::Pc8),
            "3 characters could not be printed in the PC-8 symbol set");
  EXPECT_EQ(UnprintableCharactersLine(12, SymbolSet::Roman8),
            "12 characters could not be printed in the Roman-8 symbol set");
  EXPECT_EQ(UnprintableCharactersLine(1, SymbolSet::Pc8),
            "1 character could not be printed in the PC-8 symbol set");
}

// Wednesday, 5 March 2003, 14:07, with German names in UTF-8, whatever
// locales the machine has.
class GermanClock final : public Clock {
 public:
  explicit GermanClock(std::string month, TextEncoding encoding = kUtf8)
      : month_(std::move(month)), encoding_(std::move(encoding)) {}
  std::tm Now() const override { return testing::FixedClock(2003, 3, 5, 14, 7).when; }
  DateNames NamesOf(const std::tm&) const override { return {"Mittwoch", month_, encoding_}; }

 private:
  std::string month_;
  TextEncoding encoding_;
};

// With an encoding the header's path and date are mapped to the set, one
// byte per character: the listing is the one of a twin whose path and month
// are the set's codes, read as bytes (its month's name in the set itself,
// as iconv knows it: the date is mapped whatever way the text is read). A path of 35 characters and
// more bytes is shortened by characters; the date is centred by them.
TEST(EncodedListingTest, HeaderWithANonAsciiPathAndAGermanDate) {
  struct Case {
    SymbolSet set;
    std::string path, twinPath;
    std::string twinMonth;
  };
  const Case cases[] = {
      {SymbolSet::Pc8, "/home/jürgen/Übersicht.txt",
       "/home/j\x81rgen/\x9A"
       "bersicht.txt",
       "M\x84rz"},
      {SymbolSet::Roman8, "/home/jürgen/Übersicht.txt",
       "/home/j\xCFrgen/\xDB"
       "bersicht.txt",
       "M\xCCrz"},
      {SymbolSet::Pc8, "/home/jürgen/projekte/übersicht/a.txt",
       "/home/j\x81rgen/projekte/\x81"
       "bersicht/a.txt",
       "M\x84rz"},
      // A character PC-8 prints at a control code: transparent data.
      {SymbolSet::Pc8, "/tmp/☺.txt", "/tmp/\x01.txt", "M\x84rz"},
  };
  testing::FixedPrinterList printers({"Alpha"}, 0);
  for (const Case& c : cases) {
    for (ListingVariant variant : {ListingVariant::Console, ListingVariant::Window}) {
      const auto list = [&](const std::string& path, const Clock& clock,
                            std::optional<EncodingChoice> encoding) {
        MemoryFileOpener files;
        files.files[path].bytes = "x\n";
        testing::RecordingSpooler spooler;
        ListingOptions options;
        options.Variant = variant;
        options.IbmSymbolSet = c.set == SymbolSet::Pc8;
        options.Encoding = encoding;
        PageLayout layout;
        FillLayoutFromTable(options.Compressed, options.Landscape, layout);
        VornListProcess(path, options, layout, {printers, spooler, clock, files});
        return spooler.writes;
      };
      const std::vector<std::string> listing =
          list(c.path, GermanClock("März"), EncodingChoice{false, kUtf8});
      const TextEncoding twinNames{TextEncoding::Kind::System,
                                   c.set == SymbolSet::Pc8 ? "IBM437" : "HP-ROMAN8"};
      const std::vector<std::string> twin =
          list(c.twinPath, GermanClock(c.twinMonth, twinNames), std::nullopt);
      EXPECT_EQ(listing, twin) << c.path;
      const auto header = std::find_if(listing.begin(), listing.end(), [](const std::string& w) {
        return w.starts_with("  File: ");
      });
      ASSERT_NE(header, listing.end());
      EXPECT_NE(header->find("Mittwoch, " + c.twinMonth + " 5, 2003"), std::string::npos)
          << *header;
    }
  }
}

// A listing ends at the text's first 26: what follows never prints, so it
// is not counted, however much of it was decoded along with the text.
TEST(EncodedFileReaderTest, CountEndsAtTheEndOfText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t unprintable;
  };
  const std::string ascii(100, 'a');  // long enough to be handed on as it is
  const Case cases[] = {
      {"utf-8", "\U0001F600\x1A\U0001F600\U0001F600", 1},
      {"utf-8", "\U0001F600" + ascii + "\x1A" + ascii + "\U0001F600", 1},
      {"utf-8", "\xFF\x1A\xFF\u0301", 1},
      {"cp1252", "\x81\x1A\x81\x81", 1},
      {"UTF-16LE", std::string("\x3D\xD8\x00\xDE\x1A\x00\x3D\xD8\x00\xDE", 10), 1},
      // Byte 26 inside another character (Cyrillic, which PC-8 lacks and
      // prints as its Latin form) is no end.
      {"UTF-16LE", std::string("\x3D\xD8\x00\xDE\x1A\x04\x3D\xD8\x00\xDE", 10), 2},
  };
  for (const Case& c : cases) {
    const TextEncoding encoding = ParseEncodingName(c.name).encoding;
    for (std::size_t chunk : kChunkSizes)
      EXPECT_EQ(Encode(c.bytes, encoding, SymbolSet::Pc8, chunk).unprintable, c.unprintable)
          << c.name << " " << c.bytes << " in chunks of " << chunk;
  }
}

// The formatter wraps a line of two-byte characters at the same column as
// its twin of one byte per character, the set's codes read as bytes: each
// character is one column. Through a buffered spooler too (the formatter's
// fast path).
TEST(EncodedFileReaderTest, LineOfTwoByteCharactersWrapsAsItsOneByteTwin) {
  std::setlocale(LC_ALL, "C");
  testing::FixedPrinterList printers({"Alpha"}, 0);
  testing::FixedClock clock(2003, 3, 5, 14, 7);
  MemoryFileOpener files;
  const auto list = [&](const std::string& text, std::optional<EncodingChoice> encoding,
                        Spooler& spooler) {
    files.files["/src/a.txt"].bytes = text;
    ListingOptions options;
    options.Encoding = encoding;
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    VornListProcess("/src/a.txt", options, layout, {printers, spooler, clock, files});
  };
  std::string umlauts;
  for (int i = 0; i < 400; ++i) umlauts += "ü";
  const std::string twin(400, '\x81');
  testing::RecordingSpooler recording;
  list(twin + "\n", std::nullopt, recording);
  const std::string expected = recording.Bytes();
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\x81'), 400);
  recording.Reset();
  list(umlauts + "\n", EncodingChoice{false, kUtf8}, recording);
  EXPECT_TRUE(recording.Bytes() == expected);
  testing::MemorySpooler buffered(4096);
  list(umlauts + "\n", EncodingChoice{false, kUtf8}, buffered);
  EXPECT_TRUE(buffered.bytes == expected);
}

}  // namespace
}  // namespace vorn
