// Whole listings, byte for byte, through the recording spooler with a fixed
// clock: the structure of a listing, line ends, wraps, page breaks, form
// feeds, the end-of-file byte, tabs, and clean-up after failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <iterator>

#include "engine/base/vorn_error.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "engine/listing/listing_header.h"
#include "engine/listing/text_run.h"
#include "tests/support/error_of.h"
#include "tests/support/fakes.h"
#include "tests/support/memory_spooler.h"
#include "tests/support/recording_spooler.h"

namespace vorn {
namespace {

using testing::FixedClock;
using testing::FixedPrinterList;
using testing::MemoryFileOpener;
using testing::MemorySpooler;
using testing::RecordingSpooler;
using Writes = std::vector<std::string>;

constexpr const char* kPath = "/src/a.txt";
const std::string kWindowDate = "Wednesday, March 5, 2003 at 2:07 PM";
const std::string kConsoleDate = " Wednesday, March 5, 2003,  at  02:07 PM";
const std::string kIndent(12, ' ');

std::string Prefix(int line) {
  std::string n = std::to_string(line);
  return std::string(n.size() < 6 ? 6 - n.size() : 0, ' ') + " " + n + ": ";
}

// A page header laid out by columns: the file part from column 1, the date
// at its centred column, the label ending in labelEnd; CR LF appended.
std::string Header(const std::string& date, int columns, int page, bool landscape,
                   const std::string& path = kPath) {
  std::string filePart = "  File: " + path;
  std::string label = "Page " + std::to_string(page);
  std::string line(columns + filePart.size() + date.size() + label.size(), ' ');
  line.replace(0, filePart.size(), filePart);
  line.replace(columns / 2 - date.size() / 2 - 1, date.size(), date);
  line.replace(columns - label.size() - (landscape ? 1 : 0), label.size(), label);
  return line + "\r\n";
}

class FormatterTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
  void TearDown() override {
    EXPECT_FALSE(UPrnRaw::JobOpen());
    EXPECT_EQ(files.openReaders, 0);
  }

  ListingOptions Options(ListingVariant variant) {
    ListingOptions options;
    options.Variant = variant;
    return options;
  }

  // Lists content and returns the writes after the preamble and the first
  // macro, that is from the page 1 header on.
  Writes List(const std::string& content, ListingOptions options) {
    spooler.Reset();
    files.files[kPath].bytes = content;
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    VornListProcess(kPath, options, layout, Platform());
    EXPECT_EQ(spooler.completedDocuments, 1);
    auto header = std::find_if(spooler.writes.begin(), spooler.writes.end(),
                               [](const std::string& w) { return w.find("  File: ") == 0; });
    return Writes(header, spooler.writes.end());
  }

  ListingPlatform Platform() { return {printers, spooler, clock, files}; }

  std::string HeaderOf(const ListingOptions& o, int page) {
    PageLayout layout;
    FillLayoutFromTable(o.Compressed, o.Landscape, layout);
    return Header(o.Variant == ListingVariant::Window ? kWindowDate : kConsoleDate, layout.Columns,
                  page, o.Landscape);
  }

  FixedPrinterList printers{{"Laser", "Plotter"}, 0};
  RecordingSpooler spooler;
  FixedClock clock{2003, 3, 5, 14, 7};
  MemoryFileOpener files;
};

// The macro's 106 writes of the default layout (20 bars).
constexpr std::size_t kMacroWrites = 106;

TEST_F(FormatterTest, EmptyFileIsPreambleMacroHeaderAndFirstPrefix) {
  for (auto variant : {ListingVariant::Console, ListingVariant::Window}) {
    ListingOptions options = Options(variant);
    Writes tail = List("", options);
    const bool window = variant == ListingVariant::Window;
    std::size_t preamble = window ? 4 : 5;
    ASSERT_EQ(spooler.writes.size(), preamble + kMacroWrites + 3 + (window ? kMacroWrites : 0));
    EXPECT_EQ(spooler.writes[0],
              "\x1b"
              "E");
    EXPECT_EQ(spooler.writes[preamble], "\x1b&f1Y");
    EXPECT_EQ(Writes(tail.begin(), tail.begin() + 3),
              (Writes{HeaderOf(options, 1), "\r\n", Prefix(1)}));
    EXPECT_EQ(spooler.writes.back(), window ? "\x1b&f4X" : Prefix(1));
    EXPECT_EQ(spooler.printerName, "Laser");
    EXPECT_EQ(spooler.documentName, "VornPrint Job");
  }
}

TEST_F(FormatterTest, WorkedExampleAbCrLfC) {
  Writes tail = List("ab\r\nc", Options(ListingVariant::Console));
  EXPECT_EQ(tail, (Writes{HeaderOf(Options(ListingVariant::Console), 1), "\r\n", Prefix(1), "a",
                          "b", "\r\n", Prefix(2), "c"}));
}

TEST_F(FormatterTest, LineEnds) {
  // Each case: input, and the writes after the first prefix.
  struct Case {
    std::string input;
    Writes after;
  };
  const Case cases[] = {
      {"a\nb", {"a", "\r\n", Prefix(2), "b"}},                           // LF alone
      {"a\r\n\r\nb", {"a", "\r\n", Prefix(2), "\r\n", Prefix(3), "b"}},  // CR LF is one
      {"a\rbc", {"a", "\r\n", Prefix(2), "b", "c"}},                     // byte after CR kept
      {"a\r\rb", {"a", "\r\n", Prefix(2), "\r\n", Prefix(3), "b"}},
      {"a\n\rb", {"a", "\r\n", Prefix(2), "\r\n", Prefix(3), "b"}},  // LF CR is two
      {"a\r", {"a", "\r\n"}},                                        // CR at the end
      {"a\n", {"a", "\r\n"}},
      {"a\r\fb", {"a", "\r\n", Prefix(2), "\f", Prefix(3), "b"}},  // CR then FF: both
      {"a\fb", {"a", "\f", Prefix(2), "b"}},
      {"ab\x1a"
       "cd\r\n",
       {"a", "b"}},  // byte 26 ends it
      {"a\r\x1a"
       "b",
       {"a", "\r\n"}},
      {std::string("a\0\x1b\xff", 4), {"a", std::string(1, '\0'), "\x1b&p1X\x1b", "\x1b&p1X\xff"}},
  };
  for (const auto& c : cases) {
    Writes tail = List(c.input, Options(ListingVariant::Console));
    EXPECT_EQ(Writes(tail.begin() + 3, tail.end()), c.after) << c.input;
  }
}

std::string Transparent(char byte) { return std::string("\x1b&p1X") + byte; }

TEST_F(FormatterTest, BytesThatCommandThePrinterGoOutAsTransparentData) {
  // ESC, SO and SI print as characters, each one column wide and in one
  // write with its command; so does the text byte (or a tab's first blank)
  // after an ESC, so that no printer command, a UEL least of all, stands in
  // the job's bytes. Every other byte keeps its rule.
  struct Case {
    const char* what;
    std::string input;
    std::string text;            // the bytes after the first prefix, joined
    std::ptrdiff_t transparent;  // writes of transparent data
  };
  const std::string uel = "\x1b%-12345X";
  const std::string sentUel = Transparent('\x1b') + Transparent('%') + "-12345X";
  const Case cases[] = {
      {"UEL and PJL", uel + "@PJL SET PASSWORD=1\r\n@PJL SET PASSWORD=1\r\n" + uel,
       sentUel + "@PJL SET PASSWORD=1\r\n" + Prefix(2) + "@PJL SET PASSWORD=1\r\n" + Prefix(3) +
           sentUel,
       4},
      {"reset inside a line",
       "ab\x1b"
       "Ecd",
       "ab" + Transparent('\x1b') + Transparent('E') + "cd", 2},
      {"SO and SI",
       "a\x0e"
       "b\x0f"
       "c",
       "a" + Transparent('\x0e') + "b" + Transparent('\x0f') + "c", 2},
      {"escapes in a row and before a line end", "\x1b\x1b\r\n\x0f",
       Transparent('\x1b') + Transparent('\x1b') + "\r\n" + Prefix(2) + Transparent('\x0f'), 3},
      {"escapes in a row before text", "\x1b\x1bx",
       Transparent('\x1b') + Transparent('\x1b') + Transparent('x'), 3},
      {"one column at the wrap",
       std::string(124, 'a') + "\x1b"
                               "b",
       std::string(124, 'a') + Transparent('\x1b') + "\r\n" + kIndent + Transparent('b'), 2},
      {"one column before a tab stop", "\x1b\tx",
       Transparent('\x1b') + Transparent(' ') + "      x", 2},
      {"a whole tab after an ESC at a stop", "1234567\x1b\tx",
       "1234567" + Transparent('\x1b') + Transparent(' ') + "       x", 2},
      {"other control bytes as they are", "a\x08_\x01\x7f\x1c\x1d", "a\x08_\x01\x7f\x1c\x1d", 0},
  };
  for (const auto& c : cases) {
    Writes tail = List(c.input, Options(ListingVariant::Console));
    std::string joined;
    for (auto it = tail.begin() + 3; it != tail.end(); ++it) joined += *it;
    EXPECT_EQ(joined, c.text) << c.what;
    EXPECT_EQ(joined.find("\x1b%"), std::string::npos) << c.what;
    EXPECT_EQ(std::count_if(
                  tail.begin(), tail.end(),
                  [](const std::string& w) { return w.size() == 6 && w.starts_with("\x1b&p1X"); }),
              c.transparent)
        << c.what;
  }
}

TEST_F(FormatterTest, TabsExpandToStopsOfTheSourceLine) {
  struct Case {
    std::string input;
    std::string text;  // the bytes after the first prefix, joined
  };
  const Case cases[] = {
      {"\tx", std::string(8, ' ') + "x"},
      {"ab\tc", "ab" + std::string(6, ' ') + "c"},
      {"abcdefgh\tc", "abcdefgh" + std::string(8, ' ') + "c"},
      {"a\tb\nc\td", "a       b\r\n" + Prefix(2) + "c       d"},
      {"a\fb\tc", "a\f" + Prefix(2) + "b       c"},
      // Stops count from the source line's first byte, across a wrap: 125
      // bytes fill the first row, the tab then runs to column 128.
      {std::string(125, 'a') + "\tb", std::string(125, 'a') + "\r\n" + kIndent + "   b"},
  };
  for (const auto& c : cases) {
    Writes tail = List(c.input, Options(ListingVariant::Console));
    std::string joined;
    for (auto it = tail.begin() + 3; it != tail.end(); ++it) joined += *it;
    EXPECT_EQ(joined, c.text) << c.input;
    // Every blank of a tab is its own write.
    for (auto it = tail.begin() + 3; it != tail.end(); ++it) {
      if (it->find(' ') != std::string::npos && it->size() > 1) {
        EXPECT_TRUE(*it == kIndent || it->find(':') != std::string::npos) << *it;
      }
    }
  }
}

TEST_F(FormatterTest, WrapsAtTheColumnsOfEachLayout) {
  struct Case {
    bool compressed, landscape;
    int columns;
  };
  const Case cases[] = {
      {true, false, 133}, {true, true, 176}, {false, false, 80}, {false, true, 105}};
  for (const auto& c : cases) {
    ListingOptions options = Options(ListingVariant::Console);
    options.Compressed = c.compressed;
    options.Landscape = c.landscape;
    const int first = c.columns - 8, next = c.columns - 13;
    std::string line(first + next + 1, 'x');
    Writes tail = List(line + "\r\n", options);
    // prefix, first row, CR LF, indent, second row, CR LF, indent, 1 byte, CR LF
    Writes expected{Prefix(1)};
    for (int i = 0; i < first; ++i) expected.push_back("x");
    expected.insert(expected.end(), {"\r\n", kIndent});
    for (int i = 0; i < next; ++i) expected.push_back("x");
    expected.insert(expected.end(), {"\r\n", kIndent, "x", "\r\n"});
    EXPECT_EQ(Writes(tail.begin() + 2, tail.end()), expected) << c.columns;
  }
}

TEST_F(FormatterTest, LineOfExactlyTheFirstRowEndsABlankContinuation) {
  Writes tail = List(std::string(125, 'x') + "\r\nz", Options(ListingVariant::Console));
  Writes expected(tail.end() - 6, tail.end());
  EXPECT_EQ(expected, (Writes{"x", "\r\n", kIndent, "\r\n", Prefix(2), "z"}));
}

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "x\r\n";
  return text;
}

TEST_F(FormatterTest, PageBreakBetweenLines) {
  struct Case {
    bool landscape;
    int lpi, textLines;
  };
  const Case cases[] = {{false, 8, 78}, {false, 6, 58}, {true, 8, 58}, {true, 6, 43}};
  for (auto variant : {ListingVariant::Console, ListingVariant::Window}) {
    for (const auto& c : cases) {
      ListingOptions options = Options(variant);
      options.Landscape = c.landscape;
      options.LinesPerInch = c.lpi;
      Writes tail = List(Lines(c.textLines + 1), options);
      auto at = std::find(tail.begin(), tail.end(), Prefix(c.textLines));
      ASSERT_NE(at, tail.end());
      // After the page's last line: its line end, then the next page.
      EXPECT_EQ(Writes(at + 1, at + 7),
                (Writes{"x", "\r\n", HeaderOf(options, 2), "\r\n", Prefix(c.textLines + 1), "x"}));
      EXPECT_EQ(std::count_if(tail.begin(), tail.end(),
                              [](const std::string& w) { return w.starts_with("  File:"); }),
                2);
    }
  }
}

TEST_F(FormatterTest, PageBreakInsideAWrappedLine) {
  // 77 short lines, then one that wraps: its continuation is the page's
  // 81st printed line and starts page 2.
  std::string input = std::string(77 * 2, '\0');
  for (int i = 0; i < 77; ++i) input.replace(i * 2, 2, "s\n");
  input += std::string(130, 'w');
  for (auto variant : {ListingVariant::Console, ListingVariant::Window}) {
    ListingOptions options = Options(variant);
    Writes tail = List(input, options);
    auto header2 = std::find(tail.begin(), tail.end(), HeaderOf(options, 2));
    ASSERT_NE(header2, tail.end());
    auto macroStart = std::find(tail.begin(), tail.end(), "\x1b&f1Y");
    if (variant == ListingVariant::Window) {
      // The macro is sent again right before the new page's header.
      ASSERT_NE(macroStart, tail.end());
      EXPECT_EQ(header2 - macroStart, static_cast<long>(kMacroWrites));
      EXPECT_EQ(Writes(macroStart - 2, macroStart), (Writes{"w", "\r\n"}));
    } else {
      EXPECT_EQ(macroStart, tail.end());
      EXPECT_EQ(Writes(header2 - 2, header2), (Writes{"w", "\r\n"}));
    }
    EXPECT_EQ(Writes(header2 + 1, header2 + 4), (Writes{"\r\n", kIndent, "w"}));
    // 125 on the first row, 5 after the indent.
    EXPECT_EQ(tail.end() - header2, 3 + 5 + (variant == ListingVariant::Window ? 106 : 0));
  }
}

TEST_F(FormatterTest, FormFeedStartsACountOfFullPageLines) {
  // After a form feed the page counts from line 1: 80 text lines (source
  // lines 2 to 81) go by before the next header.
  std::string input = "a\f" + Lines(81);
  ListingOptions options = Options(ListingVariant::Console);
  Writes tail = List(input, options);
  auto header2 = std::find(tail.begin(), tail.end(), HeaderOf(options, 2));
  ASSERT_NE(header2, tail.end());
  EXPECT_EQ(Writes(header2 - 3, header2), (Writes{Prefix(81), "x", "\r\n"}));
  EXPECT_EQ(*(header2 + 2), Prefix(82));
  EXPECT_EQ(tail.back(), "\r\n");
}

TEST_F(FormatterTest, WorkedExampleOfALongPathAt80Columns) {
  // Console variant, full pitch, portrait: the file part reaches the date's
  // column 20, so the date follows it and the path is cut to fit before the
  // label.
  const std::string path = "/home/user/project/source/module/main_program.c";
  files.files[path].bytes = "x";
  ListingOptions options = Options(ListingVariant::Console);
  options.Compressed = false;
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  VornListProcess(path, options, layout, Platform());
  auto header = std::find_if(spooler.writes.begin(), spooler.writes.end(),
                             [](const std::string& w) { return w.starts_with("  File: "); });
  ASSERT_NE(header, spooler.writes.end());
  EXPECT_EQ(*header, "  File: ...le/main_program.c " + kConsoleDate + "     Page 1" +
                         std::string(74, ' ') + "\r\n");
}

TEST_F(FormatterTest, PageTenLabelAndTheSameDateOnEveryPage) {
  // A clock that moves on at every reading: every page must still show the
  // time of the listing's start.
  testing::MovingClock moving(2003, 3, 5, 14, 7);
  files.files[kPath].bytes = Lines(78 * 9 + 1);
  ListingOptions options = Options(ListingVariant::Console);
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  VornListProcess(kPath, options, layout, {printers, spooler, moving, files});
  Writes headers;
  std::copy_if(spooler.writes.begin(), spooler.writes.end(), std::back_inserter(headers),
               [](const std::string& w) { return w.starts_with("  File: "); });
  ASSERT_EQ(headers.size(), 10u);
  for (int page = 1; page <= 10; ++page)
    EXPECT_EQ(headers[page - 1], HeaderOf(options, page)) << page;
  // Page 10's label is a column longer and ends in the same last column.
  EXPECT_EQ(headers[9].substr(133 - 7, 8), "Page 10 ");
  EXPECT_EQ(headers[8].substr(133 - 7, 8), " Page 9 ");
}

TEST_F(FormatterTest, WithoutBarsNoMacroIsSentAtAll) {
  for (auto variant : {ListingVariant::Console, ListingVariant::Window}) {
    ListingOptions options = Options(variant);
    options.PrintBars = false;
    std::string input = Lines(77) + std::string(200, 'w');  // a wrap that breaks the page
    List(input, options);
    for (const auto& w : spooler.writes) EXPECT_EQ(w.find("\x1b&f"), std::string::npos);
  }
}

TEST_F(FormatterTest, LinePrefixWidths) {
  struct Case {
    std::int64_t line;
    const char* prefix;
  };
  const Case cases[] = {{1, "      1: "},
                        {123456, " 123456: "},
                        {1234567, " 1234567: "},
                        {3000000000LL, " 3000000000: "}};
  for (const auto& c : cases) {
    char out[kLinePrefixCapacity];
    EXPECT_EQ(std::string(out, FormatLinePrefix(c.line, out)), c.prefix);
  }
}

TEST_F(FormatterTest, LineNumbersCountThroughEveryCarry) {
  constexpr int kLines = 1000001;
  files.files[kPath].bytes = std::string(kLines, '\n');
  MemorySpooler bytes;
  ListingOptions options = Options(ListingVariant::Console);
  PageLayout layout;
  FillLayoutFromTable(true, false, layout);
  VornListProcess(kPath, options, layout, {printers, bytes, clock, files});
  // Every text row is one empty numbered line; headers and blanks aside.
  // The headers' page labels count through their carries as well (page 1's
  // header comes before the first row).
  int expected = 1;
  int page = 1;
  std::size_t start = bytes.bytes.find("\r\n\r\n") + 4;
  for (std::size_t end; (end = bytes.bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    std::string_view row(bytes.bytes.data() + start, end - start);
    if (row.empty()) continue;
    if (row.starts_with("  File: ")) {
      ++page;
      const std::string label = " Page " + std::to_string(page);
      row.remove_suffix(row.size() - 1 - row.find_last_not_of(' '));
      ASSERT_TRUE(row.ends_with(label)) << row;
      continue;
    }
    ASSERT_EQ(row, Prefix(expected)) << expected;
    ++expected;
  }
  EXPECT_EQ(expected, kLines + 1);
  EXPECT_GT(page, 10000);
}

TEST_F(FormatterTest, BufferedSpoolersGetTheBytesOfOneWritePerPiece) {
  // Text runs go straight into a spooler's buffer; whatever the sizes of the
  // buffer and of the reader's pieces, and whichever way runs are copied,
  // the bytes must be those that the recording spooler collects write by
  // write.
  std::string input;
  for (int i = 0; i < 400; ++i)
    input += std::string(static_cast<std::size_t>(i * 7 % 300), 'a' + i % 26) +
             (i % 5 == 0 ? "\tx\ty" : "") +
             (i % 7 == 0 ? std::string("\x1b\0\x1f\x80\xff", 5) : "") +
             std::string(static_cast<std::size_t>(i % 17), ' ') + (i % 3 == 0 ? "\r\n" : "\n");
  input += "tail\fz";
  for (auto variant : {ListingVariant::Console, ListingVariant::Window}) {
    ListingOptions options = Options(variant);
    List(input, options);
    const std::string expected = spooler.Bytes();
    for (TextRunPath path : SupportedTextRunPaths()) {
      UseTextRunPath(path);
      for (std::size_t bufferSize : {1u, 2u, 7u, 133u, 300u, 4096u, 65536u}) {
        for (std::size_t chunk : {1u, 5u, 31u, 32u, 33u, 64u, 100000u}) {
          files.chunkSize = chunk;
          MemorySpooler buffered(bufferSize);
          PageLayout layout;
          FillLayoutFromTable(true, false, layout);
          VornListProcess(kPath, options, layout, {printers, buffered, clock, files});
          ASSERT_EQ(buffered.bytes, expected) << "path " << static_cast<int>(path) << ", buffer "
                                              << bufferSize << ", pieces of " << chunk;
        }
      }
    }
    UseTextRunPath(SupportedTextRunPaths().back());
  }
}

TEST_F(FormatterTest, ConsoleBarRuleChangesTheCallersOptions) {
  ListingOptions options = Options(ListingVariant::Console);
  options.LinesPerInch = 6;
  PageLayout layout;
  FillLayoutFromTable(true, false, layout);
  files.files[kPath].bytes = "x";
  VornListProcess(kPath, options, layout, Platform());
  EXPECT_EQ(options.BarHeight, 3);
  EXPECT_EQ(layout.LinesPerPage, 60);
}

TEST_F(FormatterTest, FailuresCloseTheFileAbandonTheJobAndLetTheNextListingPrint) {
  struct Case {
    std::function<void()> arrange;
    const char* type;
    std::string message;
    bool jobStarted;
  };
  const Case cases[] = {
      {[&] { files.files[kPath].openError = "Permission denied"; }, kEInOutError,
       "Cannot open /src/a.txt: Permission denied", true},
      {[&] { files.files[kPath].failAfter = 20; }, kEInOutError,
       "Cannot read /src/a.txt: Input/output error", true},
      {[&] { spooler.failAtWrite = 200; }, kException, "WritePrinter() API failed @ WriteData",
       true},
      {[&] { spooler.failAtWrite = 1; }, kException, "WritePrinter() API failed @ WriteData", true},
      {[&] { spooler.refuseDocument = true; }, kException,
       "StartDocPrinter() API failed @ StartJob", false},
      {[&] { spooler.knownPrinters = {"Plotter"}; }, kException,
       "OpenPrinter()=False @ StartJob with PrinterName:'Laser'", false},
      {[&] { spooler.failAtEndDoc = true; }, kException, "EndDocPrinter() API failed @ EndJob",
       true},
      {[&] { printers.defaultIndex = 0; }, kEPrinter, "Printer index out of range", false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    files.files[kPath] = {Lines(60), {}, {}};
    spooler.Reset();
    c.arrange();
    ListingOptions options = Options(ListingVariant::Window);
    options.PrinterIndex = i == std::size(cases) - 1 ? 7 : 0;
    PageLayout layout;
    FillLayoutFromTable(true, false, layout);
    auto list = [&] { VornListProcess(kPath, options, layout, Platform()); };
    EXPECT_EQ(testing::ErrorOf(list, c.type), c.message);
    EXPECT_FALSE(UPrnRaw::JobOpen());
    EXPECT_EQ(files.openReaders, 0);
    EXPECT_EQ(spooler.completedDocuments, 0);
    EXPECT_EQ(spooler.abandoned, c.jobStarted ? 1 : 0) << c.message;
    // The next listing of the same run prints.
    files.files[kPath] = {"ok", {}, {}};
    spooler.Reset();
    options.PrinterIndex = 0;
    VornListProcess(kPath, options, layout, Platform());
    EXPECT_EQ(spooler.completedDocuments, 1);
  }
}

}  // namespace
}  // namespace vorn
