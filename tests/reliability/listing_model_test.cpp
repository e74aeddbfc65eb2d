// The engine against the reference model: thousands of generated files in
// every combination of the listing options, and a sweep of line lengths
// around each wrap point at each page end. Every write must match.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <utility>

#include "engine/job/uprnraw.h"
#include "engine/listing/text_run.h"
#include "engine/text/background_reader.h"
#include "engine/text/file_reader.h"
#include "tests/reliability/engine_harness.h"
#include "tests/reliability/listing_generator.h"
#include "tests/support/memory_spooler.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reference {
namespace {

// The model itself against the worked examples of the design (the engine has
// its own golden tests): if these drift, the model no longer says what a
// listing is.
TEST(ReferenceModel, AgreesWithTheWorkedExamples) {
  struct PathCase {
    std::string path, shortened;
  };
  const PathCase paths[] = {
      {"C:\\SRC\\MAIN.TXT", "C:\\SRC\\MAIN.TXT"},
      {"MAIN.TXT", ""},
      {"C:\\Program Files\\Some Dir\\File.txt", "C:\\Program Files...\\File.txt"},
      {"C:\\Projects\\Listing\\Source\\Main.txt", "C:\\Projects\\List...\\Main.txt"},
      {"C:\\x\\" + std::string(40, 'n'), "...\\" + std::string(40, 'n')},
  };
  for (const auto& c : paths) EXPECT_EQ(ShortenedPath(c.path), c.shortened) << c.path;

  const Moment moment;  // Wednesday, 5 March 2003, 14:07
  EXPECT_EQ(DateText(true, moment), "Wednesday, March 5, 2003 at 2:07 PM");
  EXPECT_EQ(DateText(false, moment), " Wednesday, March 5, 2003,  at  02:07 PM");

  Settings window;
  window.window = true;
  auto writes =
      ExpectedWrites("ab\r\nc", window, "C:\\Projects\\Listing\\Source\\Main.txt", moment);
  // Preamble (4), macro (6 + 20 bars of 5), header, blank, prefix, a, b,
  // CR LF, prefix, c, macro again.
  ASSERT_EQ(writes.size(), 4u + 106u + 8u + 106u);
  EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 4),
            (std::vector<std::string>{"\x1b"
                                      "E",
                                      "\x1b&l8D", "\x1b&l80F", "\x1b(10U\x1b(s0p16.67H"}));
  const std::string& header = writes[4 + 106];
  EXPECT_EQ(header.size(), 210u + 2u);
  EXPECT_EQ(header.substr(2, 34), "File: C:\\Projects\\List...\\Main.txt");
  EXPECT_EQ(header.substr(48, 35), DateText(true, moment));
  EXPECT_EQ(header.substr(127, 6), "Page 1");
  EXPECT_EQ(std::vector<std::string>(writes.begin() + 111, writes.begin() + 118),
            (std::vector<std::string>{"\r\n", "      1: ", "a", "b", "\r\n", "      2: ", "c"}));
}

class EngineAgainstModel : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }

  // Lists input with the engine and the model; true when every write agrees.
  bool Agree(const std::string& input, const Settings& s, const std::string& path, const Moment& m,
             const std::string& what) {
    harness.List(input, s, path, m);
    EXPECT_FALSE(UPrnRaw::JobOpen());
    EXPECT_EQ(harness.files.openReaders, 0);
    EXPECT_EQ(harness.spooler.completedDocuments, 1);
    EXPECT_EQ(harness.spooler.documentName, "VornPrint Job");
    EXPECT_EQ(harness.report.unprintable,
              static_cast<std::uint64_t>(TextAsPrinted(input, s).unprintable))
        << what;
    const std::vector<std::string> expected = ExpectedWrites(input, s, path, m);
    std::string difference = FirstDifference(harness.spooler.writes, expected);
    // The same listing through buffered spoolers, whose text runs take the
    // formatter's fast path, with each way of copying them.
    for (TextRunPath textRuns : SupportedTextRunPaths()) {
      UseTextRunPath(textRuns);
      for (const BufferedRun& run : kBufferedRuns) {
        if (!difference.empty()) break;
        difference = FirstByteDifference(
            harness.ListBuffered(input, s, path, m, run.bufferSize, run.chunkSize), expected);
        if (!difference.empty())
          difference = "text run path " + std::to_string(static_cast<int>(textRuns)) +
                       ", buffer of " + std::to_string(run.bufferSize) + " bytes, read pieces of " +
                       std::to_string(run.chunkSize) + ": " + difference;
      }
    }
    UseTextRunPath(SupportedTextRunPaths().back());
    if (difference.empty()) return true;
    ADD_FAILURE() << what << "\n"
                  << Describe(s) << " path " << Escaped(path) << ", input of " << input.size()
                  << " bytes\n"
                  << difference;
    return false;
  }

  static std::string Describe(const Settings& s) {
    return std::string(s.window ? "window" : "console") +
           (s.landscape ? " landscape" : " portrait") + (s.compressed ? " compressed" : " full") +
           " lpi " + std::to_string(s.linesPerInch) + " bars " + std::to_string(s.barHeight) +
           (s.color ? " color" : "") + (s.ibmSymbolSet ? " ibm" : " roman") +
           (s.linePrinterFont ? " lp-font" : "") + (s.printBars ? "" : " no-bars") +
           kEncodingNames[static_cast<int>(s.encoding)];
  }

  static constexpr const char* kEncodingNames[] = {"", " utf-8", " latin1", " auto"};

  Moment RandomMoment(Random& random) {
    return harness.Fix(1990 + random.Below(50), 1 + random.Below(12), 1 + random.Below(28),
                       random.Below(24), random.Below(60));
  }

  EngineHarness harness;
};

// What the engine's listings held, over many: each count says how many of
// the compared listings reached that part of the formatter.
struct Reach {
  int severalPages = 0;
  int pageBreakInsideAWrap = 0;
  int formFeeds = 0;
  int transparentData = 0;
  int pathsCutForTheLabel = 0;

  void Add(const std::vector<std::string>& writes, const std::string& path) {
    const std::string indent(12, ' ');
    int headers = 0;
    bool breakInWrap = false, formFeed = false, transparent = false;
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const std::string& w = writes[i];
      if (w.starts_with("  File: ")) {
        ++headers;
        if (i + 2 < writes.size() && writes[i + 2] == indent) breakInWrap = true;
      }
      formFeed |= w == "\f";
      transparent |= w.size() == 6 && w.starts_with("\x1b&p1X");
    }
    severalPages += headers > 1;
    pageBreakInsideAWrap += breakInWrap;
    formFeeds += formFeed;
    transparentData += transparent;
    // "..." in front where the shortened path has a head: cut by the header.
    auto header = std::find_if(writes.begin(), writes.end(),
                               [](const std::string& w) { return w.starts_with("  File: "); });
    pathsCutForTheLabel += header != writes.end() && header->starts_with("  File: ...") &&
                           !ShortenedPath(path).starts_with("...");
  }
};

TEST_F(EngineAgainstModel, GeneratedFilesInEveryCombinationOfOptions) {
  Random random(20030305);
  int failures = 0, listings = 0;
  Reach reach;
  for (int rounds = 0; rounds < 2; ++rounds)
    for (int bits = 0; bits < 256; ++bits)
      for (int barHeight = 1; barHeight <= 6; ++barHeight) {
        Settings s;
        s.window = bits & 1;
        s.landscape = bits & 2;
        s.compressed = bits & 4;
        s.linesPerInch = bits & 8 ? 6 : 8;
        s.color = bits & 16;
        s.ibmSymbolSet = bits & 32;
        s.linePrinterFont = bits & 64;
        s.printBars = bits & 128;
        s.barHeight = barHeight;
        std::string input = GenerateInput(random, GeometryOf(s));
        std::string path = kPaths[random.Below(kPathCount)];
        ++listings;
        if (!Agree(input, s, path, RandomMoment(random), "listing " + std::to_string(listings)) &&
            ++failures == 5)
          return;
        reach.Add(harness.spooler.writes, path);
      }
  // The comparisons went through every part of the formatter, often (about
  // half of what this seed reaches; a generator or a loop that stopped
  // short fails here).
  EXPECT_GE(reach.severalPages, 400);
  EXPECT_GE(reach.pageBreakInsideAWrap, 25);
  EXPECT_GE(reach.formFeeds, 800);
  EXPECT_GE(reach.transparentData, 1200);
  EXPECT_GE(reach.pathsCutForTheLabel, 150);
}

// Text read in an encoding: generated files made UTF-8 (characters of
// every kind the mapping treats apart, around the wraps and page ends) and
// the generated bytes as they are, each read as UTF-8, as Latin-1 and by
// auto, in both symbol sets and every layout. The listing and the count of
// characters printed as "?" must be the model's.
TEST_F(EngineAgainstModel, EncodedTextInBothSymbolSets) {
  using Encoding = Settings::Encoding;
  Random random(20261215);
  int failures = 0, listings = 0, unprintable = 0, mapped = 0, transparentCodes = 0;
  for (int bits = 0; bits < 64; ++bits)
    for (Encoding encoding : {Encoding::Utf8, Encoding::Latin1, Encoding::Automatic})
      for (bool asUtf8 : {true, false}) {
        Settings s;
        s.window = bits & 1;
        s.landscape = bits & 2;
        s.compressed = bits & 4;
        s.linesPerInch = bits & 8 ? 6 : 8;
        s.ibmSymbolSet = bits & 16;
        s.printBars = bits & 32;
        s.encoding = encoding;
        const std::string generated = GenerateInput(random, GeometryOf(s));
        const std::string input = asUtf8 ? Utf8FromGenerated(generated, random) : generated;
        const std::string path = random.Percent(30) ? "/home/j\u00fcrgen/\u00dcbersicht.txt"
                                                    : kPaths[random.Below(kPathCount)];
        ++listings;
        if (!Agree(input, s, path, RandomMoment(random), "listing " + std::to_string(listings)) &&
            ++failures == 5)
          return;
        unprintable += harness.report.unprintable > 0;
        const PrintedText text = TextAsPrinted(input, s);
        mapped += std::any_of(
            text.characters.begin(), text.characters.end(),
            [](const PrintedCharacter& c) { return static_cast<unsigned char>(c.code) >= 128; });
        transparentCodes += std::any_of(
            text.characters.begin(), text.characters.end(), [](const PrintedCharacter& c) {
              return c.transparent && c.code != 27 && c.code != 14 && c.code != 15;
            });
      }
  // Most listings reach each part of the mapping (about half of what this
  // seed reaches).
  EXPECT_GE(unprintable, 125);
  EXPECT_GE(mapped, 115);
  EXPECT_GE(transparentCodes, 20);
}

TEST_F(EngineAgainstModel, EveryByteAtEveryColumnOfARow) {
  // Each byte the listing acts on, and control and high bytes that it
  // copies, at every column of a line up to past the first wrap, one line
  // each: the byte falls at every offset of the vector blocks and of the row.
  // Tabs after every length of text, and lines of every length up to three
  // rows. Through every text run path (Agree), also with the file read in
  // pieces of a block's size and around it.
  const unsigned char bytes[] = {'\t', '\n', '\f', '\r', 14, 15, 27, 0, 8, 31, 127, 255};
  const Moment moment;
  int failures = 0;
  for (bool compressed : {true, false}) {
    Settings s;
    s.compressed = compressed;
    const Geometry g = GeometryOf(s);
    std::vector<std::string> inputs;
    for (unsigned char byte : bytes) {
      std::string input;
      for (int at = 0; at <= g.columns + 40; ++at)
        input += std::string(static_cast<std::size_t>(at), 'x') + static_cast<char>(byte) + "yz\n";
      inputs.push_back(input);
    }
    std::string tabs, lengths;
    for (int at = 0; at <= g.columns + 16; ++at)
      tabs += std::string(static_cast<std::size_t>(at), 'x') + "\tab\t\tc\r\n";
    for (int length = 0; length <= 3 * g.columns; ++length)
      lengths +=
          std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26)) +
          (length % 2 ? "\r\n" : "\n");
    inputs.push_back(tabs);
    inputs.push_back(lengths);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::string what = "input " + std::to_string(i) + (compressed ? " compressed" : "");
      if (!Agree(inputs[i], s, "/src/a.txt", moment, what) && ++failures == 5) return;
      const std::vector<std::string> expected = ExpectedWrites(inputs[i], s, "/src/a.txt", moment);
      for (TextRunPath textRuns : SupportedTextRunPaths()) {
        UseTextRunPath(textRuns);
        for (std::size_t piece : {31u, 32u, 33u, 64u, 65u})
          EXPECT_EQ(
              FirstByteDifference(
                  harness.ListBuffered(inputs[i], s, "/src/a.txt", moment, 65536, piece), expected),
              "")
              << what << ", path " << static_cast<int>(textRuns) << ", pieces of " << piece;
      }
      UseTextRunPath(SupportedTextRunPaths().back());
    }
  }
}

TEST_F(EngineAgainstModel, EveryLineLengthAroundTheWrapsAtEveryPageEnd) {
  // For each layout: a line of each length around a full first row and a
  // full continuation row, placed so that its wrap falls just before, on and
  // just after the last line of page 1, ended by each kind of line end.
  int failures = 0;
  const Moment moment;
  for (int layout = 0; layout < 8; ++layout)
    for (bool window : {false, true}) {
      Settings s;
      s.window = window;
      s.landscape = layout & 1;
      s.compressed = layout & 2;
      s.linesPerInch = layout & 4 ? 6 : 8;
      const Geometry g = GeometryOf(s);
      const int first = g.columns - 8, next = g.columns - 13;
      for (int length : {first - 2, first - 1, first, first + 1, first + 2, first + next - 1,
                         first + next, first + next + 1})
        for (int before = g.linesPerPage - 5; before <= g.linesPerPage - 2; ++before)
          for (const char* end : {"\r\n", "\n", "", "\t\r"}) {
            std::string input;
            for (int i = 0; i < before; ++i) input += "y\n";
            for (int i = 0; i < length; ++i) input += static_cast<char>('a' + i % 26);
            input += end;
            input += "z";
            if (!Agree(input, s, "/src/a.txt", moment,
                       "length " + std::to_string(length) + " after " + std::to_string(before) +
                           " lines") &&
                ++failures == 5)
              return;
          }
    }
}

// A file on disk large enough to be read on a thread of its own, in pieces
// of that thread's buffers: the listing is the model's all the same, with a
// CR LF or a pair of tabs across every boundary between pieces, the bytes
// read as they are, as UTF-8 and by auto.
TEST_F(EngineAgainstModel, FilesReadAheadFromDiskListAsTheModelSays) {
  using Encoding = Settings::Encoding;
  constexpr std::size_t kPiece = BackgroundReader::kBufferSize;
  Random random(20261215);
  std::string input;
  while (input.size() < PosixFileOpener::kReadAheadFrom + kPiece) {
    std::string generated = GenerateInput(random, GeometryOf(Settings{}));
    // Ctrl-Z would end the listing before most of the file.
    std::erase(generated, '\x1a');
    input += generated;
  }
  for (std::size_t at = kPiece; at < input.size(); at += kPiece) {
    const bool crLf = at / kPiece % 2 == 1;
    input[at - 1] = crLf ? '\r' : '\t';
    input[at] = crLf ? '\n' : '\t';
  }
  testing::ScratchDir dir;
  const std::string path = dir.Write("listing.txt", input);
  const Moment moment;
  const std::pair<Encoding, bool> runs[] = {
      {Encoding::Bytes, false}, {Encoding::Utf8, true}, {Encoding::Automatic, false}};
  for (const auto& [encoding, window] : runs) {
    Settings s;
    s.window = window;
    s.encoding = encoding;
    PosixFileOpener files;
    testing::MemorySpooler spooler(65536);
    testing::FixedClock clock(moment.year, moment.month, moment.day, moment.hour, moment.minute);
    ListingOptions options = OptionsFor(s);
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    VornListProcess(path, options, layout, {harness.printers, spooler, clock, files});
    EXPECT_EQ(FirstByteDifference(spooler.bytes, ExpectedWrites(input, s, path, moment)), "")
        << Describe(s);
  }
}

}  // namespace
}  // namespace vorn::reference
