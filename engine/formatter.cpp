#include "engine/formatter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/bar_macro.h"
#include "engine/file_spooler.h"
#include "engine/listing_header.h"
#include "engine/transparent_data.h"
#include "engine/uprnraw.h"

namespace vorn {
namespace {

constexpr std::int32_t kStartColumn = 8;
constexpr std::int32_t kColumnAfterIndent = kStartColumn + 5;
constexpr std::int32_t kFirstTextLine = 3;
constexpr int kTabWidth = 8;
constexpr std::string_view kIndent = "            ";  // StartColumn + 4 blanks
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kEndOfFile = 26;  // Ctrl-Z ends the input
constexpr int kEscape = 27;
constexpr int kShiftOut = 14;
constexpr int kShiftIn = 15;

// How the character loop treats each value that FileReader::Get returns
// (-1 at the end of the file, else a byte), indexed by value + 1: one table
// lookup per byte finds text, the line-structure bytes, the bytes a printer
// would act on, and the end, which is the end of the file or a byte 26
// (Ctrl-Z).
enum ByteKind : std::uint8_t {
  kText,
  kEnd,
  kCarriageReturn,
  kLineFeed,
  kFormFeed,
  kTab,
  kPrinterControl,
};

constexpr std::array<ByteKind, 257> MakeByteKinds() {
  std::array<ByteKind, 257> kinds{};
  kinds[0] = kEnd;
  kinds[kEndOfFile + 1] = kEnd;
  kinds['\r' + 1] = kCarriageReturn;
  kinds['\n' + 1] = kLineFeed;
  kinds['\f' + 1] = kFormFeed;
  kinds['\t' + 1] = kTab;
  // ESC starts a printer command; SO and SI switch the rest of the listing
  // to the secondary font.
  kinds[kEscape + 1] = kPrinterControl;
  kinds[kShiftOut + 1] = kPrinterControl;
  kinds[kShiftIn + 1] = kPrinterControl;
  return kinds;
}
constexpr std::array<ByteKind, 257> kByteKinds = MakeByteKinds();

ByteKind KindOf(int c) { return kByteKinds[static_cast<std::size_t>(c + 1)]; }

// The length of the run of text bytes at the start of [p, p + size).
// Sixteen bytes at a time where the processor allows: a block without a
// control byte (value 31 or less) is all text; a control byte in it is
// looked up, since most of them (NUL, backspace) are text as well.
std::size_t TextRunLength(const char* p, std::size_t size) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i highestControl = _mm_set1_epi8(31);
  while (i + 16 <= size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, highestControl), block);
    const int mask = _mm_movemask_epi8(control);
    if (mask == 0) {
      i += 16;
      continue;
    }
    i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    if (KindOf(static_cast<unsigned char>(p[i])) != kText) return i;
    ++i;
  }
#endif
  while (i < size && KindOf(static_cast<unsigned char>(p[i])) == kText) ++i;
  return i;
}

void DirectPrint(std::string_view text) {
  UPrnRaw::WriteData(text.data(), static_cast<std::int32_t>(text.size()));
}

// The window program sends the bar macro again at every page break inside a
// wrapped line and at the end of a listing; the console program never does.
bool ResendsBars(const ListingOptions& options) {
  return ConventionsOf(options.Variant).resendsBars && options.PrintBars;
}

// The running state of one listing. The character loop keeps the counters
// of the current line in locals: the bytes it writes go through char
// pointers, which would otherwise make the compiler reload every field.
class ListingState {
 public:
  ListingState(const ListingOptions& options, const PageLayout& layout, HeaderLine header)
      : options_(options), layout_(layout), header_(std::move(header)) {}

  void Print(FileReader& reader) {
    DirectPrint(pageHeader_);
    DirectPrint(kLineEnd);
    DirectPrint(LinePrefix());
    pageLine_ = kFirstTextLine;
    std::int32_t column = kStartColumn;
    std::int64_t sourceColumn = 0;  // text columns of the source line so far
    int c = reader.Get();
    for (;;) {
      const ByteKind kind = KindOf(c);
      // Text is nearly every byte: a branch the processor predicts, ahead of
      // the switch's jump table, which it does not.
      if (kind == kText) [[likely]] {
        c = SendTextRun(reader, c, column, sourceColumn);
        continue;
      }
      switch (kind) {
        case kText:
          break;
        case kTab:
          // Expanded to the next stop of every 8 columns of the source line,
          // each blank sent and wrapped like a byte of the file.
          for (auto blanks = kTabWidth - sourceColumn % kTabWidth; blanks > 0; --blanks) {
            column = SendColumnPiece(" ", column);
            ++sourceColumn;
          }
          c = reader.Get();
          continue;
        case kPrinterControl: {
          // Sent as transparent data: the printer prints it, one column wide.
          const TransparentByte piece = MakeTransparentByte(static_cast<char>(c));
          column = SendColumnPiece({piece.data(), piece.size()}, column);
          ++sourceColumn;
          c = reader.Get();
          continue;
        }
        case kEnd:
          return;
        case kCarriageReturn: {
          // CR LF is one line end; any other byte after a CR is kept.
          int next = reader.Get();
          EndLine();
          c = next == '\n' ? reader.Get() : next;
          break;
        }
        case kLineFeed:
          EndLine();
          c = reader.Get();
          break;
        case kFormFeed:
          pageLine_ = 1;
          NextLineNumber();
          DirectPrint("\f");
          c = reader.Get();
          break;
      }
      // A line has ended: its successor's prefix goes out only when a byte
      // follows, so none trails the file's last line end.
      if (KindOf(c) == kEnd) return;
      SendPendingPrefix();
      column = kStartColumn;
      sourceColumn = 0;
    }
  }

  // Sends text bytes from c on, up to the first byte that is not text, which
  // it returns. Each byte is a write of one byte. After the first, those that
  // fit in the current row and in both buffers are stored straight into the
  // spooler's buffer (Spooler::FreeBegin) in a tight loop, as Write would
  // store them one by one; a spooler without a buffer gets every byte through
  // WriteData.
  int SendTextRun(FileReader& reader, int c, std::int32_t& columnOut,
                  std::int64_t& sourceColumnOut) {
    Spooler& spooler = UPrnRaw::JobSpooler();
    const std::int32_t columns = layout_.Columns;
    std::int32_t column = columnOut;
    std::int64_t sourceColumn = sourceColumnOut;
    do {
      const char byte = static_cast<char>(c);
      column = SendColumnPiece({&byte, 1}, column);
      ++sourceColumn;

      char* out = spooler.FreeBegin();
      const char* in = reader.AheadBegin();
      const auto fit = std::min({static_cast<std::size_t>(reader.AheadEnd() - in),
                                 static_cast<std::size_t>(spooler.FreeEnd() - out),
                                 static_cast<std::size_t>(columns - column)});
      const std::size_t run = TextRunLength(in, fit);
      if (run != 0) {
        std::memcpy(out, in, run);
        spooler.Commit(out + run);
        reader.Take(in + run);
      }
      const auto sent = static_cast<std::int32_t>(run);
      sourceColumn += sent;
      column += sent;
      if (column == columns) [[unlikely]] column = Wrap();
      c = reader.Get();
    } while (KindOf(c) == kText);
    columnOut = column;
    sourceColumnOut = sourceColumn;
    return c;
  }

  // Sends what prints in one column of a row (a byte, or a byte as
  // transparent data) as one write: returns the new column, which is the one
  // after the indent when the piece filled the row.
  std::int32_t SendColumnPiece(std::string_view piece, std::int32_t column) {
    DirectPrint(piece);
    if (++column == layout_.Columns) [[unlikely]] return Wrap();
    return column;
  }

  void NextPageLabel() {
    ++pageNumber_;
    pageHeader_ = ComposePageHeader(header_, pageNumber_, layout_.Columns, options_.Landscape);
    pageHeader_ += kLineEnd;
  }

  // Counts the prefix's digits up in place; only a carry into a new digit
  // formats the number afresh.
  void NextLineNumber() {
    ++lineNumber_;
    if (prefixLength_ != 0) {
      char* digit = prefix_ + prefixLength_ - 3;
      while (*digit == '9') *digit-- = '0';
      if (*digit != ' ') {
        ++*digit;
        return;
      }
    }
    prefixLength_ = FormatLinePrefix(lineNumber_, prefix_);
  }

 private:
  std::string_view LinePrefix() const { return {prefix_, prefixLength_}; }

  void SendPageHeader() {
    NextPageLabel();
    DirectPrint(pageHeader_);
    DirectPrint(kLineEnd);
    pageLine_ = kFirstTextLine;
  }

  void SendPendingPrefix() {
    if (pageLine_ > layout_.LinesPerPage) SendPageHeader();
    DirectPrint(LinePrefix());
  }

  // Ends a full printed row and starts its continuation; returns the column
  // after the indent.
  std::int32_t Wrap() {
    DirectPrint(kLineEnd);
    if (++pageLine_ > layout_.LinesPerPage) {
      if (ResendsBars(options_)) ShadeIt(options_, layout_);
      SendPageHeader();
    }
    DirectPrint(kIndent);
    return kColumnAfterIndent;
  }

  void EndLine() {
    ++pageLine_;
    NextLineNumber();
    DirectPrint(kLineEnd);
  }

  const ListingOptions& options_;
  const PageLayout& layout_;
  HeaderLine header_;
  std::string pageHeader_;  // header text of the current page, with CR LF
  // Counted in 64 bits: a file of more than 2^31 lines keeps its numbers.
  std::int64_t pageNumber_ = 0;
  std::int64_t lineNumber_ = 0;
  char prefix_[kLinePrefixCapacity] = {};
  std::size_t prefixLength_ = 0;
  std::int32_t pageLine_ = 0;
};

void PrintListing(const std::string& path, ListingOptions& options, PageLayout& layout,
                  const ListingPlatform& platform, Spooler& spooler,
                  const std::string& printerName) {
  std::unique_ptr<FileReader> reader;
  try {
    UPrnRaw::StartJob(spooler, printerName, kDocumentName);
    SendPreamble(options, layout);
    const std::string date = FormatListingDate(options.Variant, platform.clock.Now());
    ListingState state(options, layout,
                       ComposeHeaderLine(path, date, layout.Columns, options.Landscape));
    if (options.PrintBars) ShadeIt(options, layout);
    state.NextPageLabel();
    state.NextLineNumber();
    reader = platform.files.Open(path);
    state.Print(*reader);
    reader->Close();
    if (ResendsBars(options)) ShadeIt(options, layout);
    UPrnRaw::EndPage();
    UPrnRaw::EndJob();
  } catch (...) {
    // Left open, the job would hold the unit and every later listing of the
    // run would fail at StartJob.
    if (reader) reader->Close();
    UPrnRaw::AbandonJob();
    throw;
  }
}

}  // namespace

void VornListProcess(const std::string& path, ListingOptions& options, PageLayout& layout,
                     const ListingPlatform& platform, const ListingDestination& destination) {
  DeriveLayout(options, layout);
  if (destination.outputFile) {
    FileSpooler fileSpooler;
    fileSpooler.SetDocumentFormat(destination.format, platform.pdfConverter);
    PrintListing(path, options, layout, platform, fileSpooler, *destination.outputFile);
    return;
  }
  std::string printerName = platform.printers.Name(options.PrinterIndex);
  platform.printerSpooler.SetDocumentFormat(destination.format, platform.pdfConverter);
  PrintListing(path, options, layout, platform, platform.printerSpooler, printerName);
}

}  // namespace vorn
