// Fuzz target: arbitrary file contents and listing options through
// VornListProcess, the recording spooler and buffered spoolers.
//
// The first four bytes choose the options (only values the two programs can
// produce), the path shown in the header, the time of day and how the text
// is read: its bytes as they are; the bytes read as UTF-8, Latin-1 or by
// auto; or the bytes made valid UTF-8 (Utf8FromBytes) and read as UTF-8 or
// by auto. The rest is the file. Every run checks what must hold for any
// file:
//  - the engine's writes equal the reference model's, and so do the bytes
//    it sends through buffered spoolers (the formatter's fast path), read in
//    pieces of several sizes; with an encoding, so does the count of
//    characters printed as "?";
//  - the preamble sets the text length to the page's LinesPerPage right after
//    the line spacing, so that every page header prints at the top of a page
//    on any paper;
//  - every file byte other than CR, LF, tab and backspace (dropped at the
//    start of a row), up to the first byte 26, is
//    sent, in order; ESC, SO and SI only as transparent data (ESC "&p1X" and
//    the byte, in one write), and the byte after a text ESC may go so too;
//    ESC "%" nowhere after the preamble; with an encoding, the same for the codes of
//    the model's characters, transparent data carrying any code below 32 and
//    127;
//  - nothing else after the preamble holds ESC, SO or SI, but for the bar
//    macro that the window program sends again at a page break; in a page
//    header every control byte is carried by transparent data, and the page
//    label ends in the last column (portrait) or the one before (landscape);
//  - no text line is longer than Columns + 1 columns (one more for each
//    digit of a line number beyond six), a byte sent as transparent data
//    counting one, a backspace one back, NUL, BEL and VT none;
//  - no page holds more than LinesPerPage printed lines;
//  - the file is closed and no job is left open.
// A failed check aborts, so the fuzzer keeps the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_settings.h"

#include "engine/job/uprnraw.h"
#include "engine/listing/text_run.h"
#include "tests/reliability/engine_harness.h"
#include "tests/reliability/listing_generator.h"

namespace {

using vorn::reference::Settings;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "listing invariant broken: %s\n", what.c_str());
  std::abort();
}

struct Decoded {
  Settings settings;
  std::string path;
  int hour = 0, minute = 0;
  std::string file;
};

Decoded Decode(const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[4] = {};
  std::size_t used = size < 4 ? size : 4;
  for (std::size_t i = 0; i < used; ++i) head[i] = data[i];
  Decoded d;
  d.settings = vorn::reference::SettingsFromBytes(head[0], head[1]);
  Settings& s = d.settings;
  d.path = vorn::reference::kPaths[(head[1] >> 3) % vorn::reference::kPathCount];
  d.hour = head[2] % 24;
  d.minute = head[3] % 60;
  d.file.assign(reinterpret_cast<const char*>(data) + used, size - used);
  using Encoding = Settings::Encoding;
  switch (head[2] / 24 % 6) {
    case 0:
      s.encoding = Encoding::Bytes;
      break;
    case 1:
      s.encoding = Encoding::Utf8;
      break;
    case 2:
      s.encoding = Encoding::Latin1;
      break;
    case 3:
      s.encoding = Encoding::Automatic;
      break;
    case 4:
      s.encoding = Encoding::Utf8;
      d.file = vorn::reference::Utf8FromBytes(d.file);
      break;
    default:
      s.encoding = Encoding::Automatic;
      d.file = vorn::reference::Utf8FromBytes(d.file);
      break;
  }
  return d;
}

bool CommandsThePrinter(char c) { return c == '\x1b' || c == '\x0e' || c == '\x0f'; }

// ESC "&p1X" and the one byte it makes the printer print.
bool IsTransparentData(const std::string& w) {
  return w.size() == 6 && w.rfind("\x1b&p1X", 0) == 0;
}

// One command of the bar macro.
bool IsMacroCommand(const std::string& w) {
  static const std::regex kCommand("\x1b(&f[0-9]+[XYS]|&a[0-9]+V|\\*c[0-9]+[AVGP])");
  return std::regex_match(w, kCommand);
}

// Every control byte of a page header (but its CR LF) is the byte of a
// transparent-data command; laid out in columns, with such a byte one column,
// the header shows its page's label ending in the last column (portrait) or
// the one before (landscape), a blank before it.
void CheckHeader(const std::string& w, long long page, int columns, bool landscape) {
  const std::size_t end = w.size() - 2;
  if (w.compare(end, 2, "\r\n") != 0) Fail("a page header without its CR LF");
  std::string shown;
  for (std::size_t i = 0; i < end; ++i) {
    if (w.compare(i, 5, "\x1b&p1X") == 0 && i + 5 < end) {
      i += 5;
      shown += '#';
      continue;
    }
    const auto byte = static_cast<unsigned char>(w[i]);
    if (byte < 32 || byte == 127) Fail("a control byte in a page header at " + std::to_string(i));
    shown += w[i];
  }
  const std::string label = " Page " + std::to_string(page);
  const std::size_t labelEnd = static_cast<std::size_t>(columns - (landscape ? 1 : 0));
  if (shown.size() < labelEnd || shown.compare(labelEnd - label.size(), label.size(), label) != 0)
    Fail("the label of page " + std::to_string(page) + " not at the end of the line");
}

int Digits(long long n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

void CheckInvariants(const Decoded& d, const std::vector<std::string>& writes) {
  const auto geometry = vorn::reference::GeometryOf(d.settings);
  std::size_t start = 0;
  while (start < writes.size() && writes[start].rfind("  File: ", 0) != 0) ++start;
  if (start == writes.size()) Fail("no page header");

  const std::string spacing = "\x1b&l" + std::to_string(d.settings.linesPerInch) + "D";
  std::size_t at = 0;
  while (at < start && writes[at] != spacing) ++at;
  if (at + 1 >= start || writes[at + 1] != "\x1b&l" + std::to_string(geometry.linesPerPage) + "F")
    Fail("no text length of " + std::to_string(geometry.linesPerPage) +
         " lines after the line spacing");

  // The file's bytes, or with an encoding the codes of its characters, that
  // must reach the printer, in order.
  const bool encoded = d.settings.encoding != Settings::Encoding::Bytes;
  std::string wanted;
  long long sourceLines = 1;
  if (encoded) {
    for (const auto& c : vorn::reference::TextAsPrinted(d.file, d.settings).characters) {
      const bool lineStructure = !c.transparent && (c.code == '\r' || c.code == '\n');
      if (lineStructure || (!c.transparent && c.code == '\f')) ++sourceLines;
      if (c.transparent || (!lineStructure && c.code != '\t' && c.code != '\b')) wanted += c.code;
    }
  } else {
    for (char c : d.file) {
      if (c == '\x1a') break;
      if (c == '\r' || c == '\n' || c == '\f') ++sourceLines;
      if (c != '\r' && c != '\n' && c != '\t' && c != '\b') wanted += c;
    }
  }
  const std::size_t longest =
      static_cast<std::size_t>(geometry.columns + 1 + std::max(0, Digits(sourceLines) - 6));

  std::size_t found = 0;
  std::string line;
  int terminated = 0;
  auto endPage = [&] {
    int printed = terminated + (line.empty() ? 0 : 1);
    if (printed > geometry.linesPerPage)
      Fail("a page of " + std::to_string(printed) + " lines, at most " +
           std::to_string(geometry.linesPerPage));
  };
  // The columns a line takes on paper: a backspace moves back one, NUL, BEL
  // and VT do not move.
  auto widthOf = [](const std::string& bytes) {
    std::size_t position = 0, width = 0;
    for (char c : bytes) {
      if (c == '\b')
        position = position == 0 ? 0 : position - 1;
      else if (c != '\0' && c != '\a' && c != '\v')
        width = std::max(width, ++position);
    }
    return width;
  };
  auto endLine = [&] {
    if (widthOf(line) > longest)
      Fail("a line of " + std::to_string(widthOf(line)) + " columns, at most " +
           std::to_string(longest));
    line.clear();
  };
  // No byte string that a job splitter takes for a job's end (a UEL, ESC
  // "%") stands anywhere after the preamble, even across writes.
  std::string afterPreamble;
  for (std::size_t i = start; i < writes.size(); ++i) afterPreamble += writes[i];
  if (afterPreamble.find("\x1b%") != std::string::npos) Fail("ESC % in the job's bytes");
  bool firstHeader = true;
  long long page = 0;
  const bool macroResent = d.settings.window && d.settings.printBars;
  // Set by a text ESC, until the next byte of the text: that byte may go as
  // transparent data too, whatever it is, so that no command follows ESC.
  bool afterEscape = false;
  for (std::size_t i = start; i < writes.size(); ++i) {
    const std::string& w = writes[i];
    if (IsTransparentData(w)) {
      const auto code = static_cast<unsigned char>(w[5]);
      if (!afterEscape && (encoded ? code >= 32 && code != 127 : !CommandsThePrinter(w[5])))
        Fail("transparent data for a byte that needs none");
      afterEscape = code == 27;
      if (found < wanted.size() && w[5] == wanted[found]) ++found;
      line += '#';  // one column
      continue;
    }
    if (w.size() == 1) afterEscape = false;  // a byte of the text, or a tab's blank
    if (w.size() == 1 && found < wanted.size() && w[0] == wanted[found]) ++found;
    if (w.size() > 1 && w[0] == '\x1b') {
      if (!macroResent || !IsMacroCommand(w)) Fail("a printer command from the text");
      continue;  // the bar macro, sent again
    }
    if (w.size() > 1 && w.rfind("  File: ", 0) == 0) {
      CheckHeader(w, ++page, geometry.columns, d.settings.landscape);
      if (!line.empty()) Fail("a page header in the middle of a line");
      if (!firstHeader) endPage();
      firstHeader = false;
      terminated = 1;
    } else if (w == "\r\n") {
      endLine();
      ++terminated;
    } else if (w == "\f") {
      endLine();
      endPage();
      terminated = 0;
    } else {
      for (char c : w)
        if (CommandsThePrinter(c)) Fail("ESC, SO or SI from the text sent as it is");
      line += w;
    }
  }
  endLine();
  endPage();
  if (found != wanted.size())
    Fail("file byte " + std::to_string(found) + " of " + std::to_string(wanted.size()) +
         " not sent in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vorn::reference::EngineHarness* harness = new vorn::reference::EngineHarness;
  const Decoded d = Decode(data, size);
  const vorn::reference::Moment moment = harness->Fix(2003, 3, 5, d.hour, d.minute);
  try {
    harness->List(d.file, d.settings, d.path, moment);
  } catch (const std::exception& e) {
    Fail(std::string("the listing failed: ") + e.what());
  }
  if (vorn::UPrnRaw::JobOpen()) Fail("a job left open");
  if (harness->files.openReaders != 0) Fail("the file left open");
  if (harness->spooler.completedDocuments != 1) Fail("no completed document");
  const auto& writes = harness->spooler.writes;
  const auto expected = vorn::reference::ExpectedWrites(d.file, d.settings, d.path, moment);
  std::string difference = vorn::reference::FirstDifference(writes, expected);
  if (!difference.empty()) Fail("engine and model differ: " + difference);
  const long long unprintable = vorn::reference::TextAsPrinted(d.file, d.settings).unprintable;
  if (harness->report.unprintable != static_cast<std::uint64_t>(unprintable))
    Fail("the engine counted " + std::to_string(harness->report.unprintable) +
         " characters printed as \"?\", the model " + std::to_string(unprintable));
  // Through buffered spoolers, with each way of copying text runs.
  for (vorn::TextRunPath textRuns : vorn::SupportedTextRunPaths()) {
    vorn::UseTextRunPath(textRuns);
    for (const auto& run : vorn::reference::kBufferedRuns) {
      std::string bytes;
      try {
        bytes = harness->ListBuffered(d.file, d.settings, d.path, moment, run.bufferSize,
                                      run.chunkSize);
      } catch (const std::exception& e) {
        Fail(std::string("the buffered listing failed: ") + e.what());
      }
      difference = vorn::reference::FirstByteDifference(bytes, expected);
      if (!difference.empty())
        Fail("engine through a buffer of " + std::to_string(run.bufferSize) +
             " bytes, read pieces of " + std::to_string(run.chunkSize) + ", text run path " +
             std::to_string(static_cast<int>(textRuns)) + ", and model differ: " + difference);
    }
  }
  CheckInvariants(d, writes);
  return 0;
}
