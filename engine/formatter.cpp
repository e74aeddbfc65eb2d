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
#include "engine/encoded_file_reader.h"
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
  kMarkedCode,
};

using ByteKinds = std::array<ByteKind, 257>;

// The file's bytes as they are.
constexpr ByteKinds MakeByteKinds() {
  ByteKinds kinds{};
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

// A text read in an encoding, as the codes an EncodedFileReader yields: ESC
// marks the next code as one to send as transparent data (the text's own
// ESC, SO and SI among them).
constexpr ByteKinds MakeCodeKinds() {
  ByteKinds kinds = MakeByteKinds();
  kinds[static_cast<unsigned char>(kTransparentMark) + 1] = kMarkedCode;
  return kinds;
}

constexpr ByteKinds kByteKinds = MakeByteKinds();
constexpr ByteKinds kCodeKinds = MakeCodeKinds();

// TextRunLength takes a byte above 31 for text without a lookup.
constexpr bool OnlyControlsEndText(const ByteKinds& kinds) {
  for (int byte = 32; byte < 256; ++byte)
    if (kinds[static_cast<std::size_t>(byte + 1)] != kText) return false;
  return true;
}
static_assert(OnlyControlsEndText(kByteKinds) && OnlyControlsEndText(kCodeKinds));

template <const ByteKinds& kKinds>
ByteKind KindOf(int c) {
  return kKinds[static_cast<std::size_t>(c + 1)];
}

// The length of the run of text bytes at the start of [p, p + size).
// Sixteen bytes at a time where the processor allows: a block without a
// control byte (value 31 or less) is all text; a control byte in it is
// looked up, since most of them (NUL, backspace) are text as well.
template <const ByteKinds& kKinds>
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
    if (KindOf<kKinds>(static_cast<unsigned char>(p[i])) != kText) return i;
    ++i;
  }
#endif
  while (i < size && KindOf<kKinds>(static_cast<unsigned char>(p[i])) == kText) ++i;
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

// The running state of one listing, over a reader whose values kKinds
// tells apart: the file's bytes, or an encoded text's codes. The character
// loop keeps the counters of the current line in locals: the bytes it writes
// go through char pointers, which would otherwise make the compiler reload
// every field.
template <const ByteKinds& kKinds>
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
      const ByteKind kind = KindOf<kKinds>(c);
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
        case kMarkedCode:
          // The code after the mark: a character the set prints at a control
          // code, or the text's own ESC, SO or SI.
          c = reader.Get();
          [[fallthrough]];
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
      if (KindOf<kKinds>(c) == kEnd) return;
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
      const std::size_t run = TextRunLength<kKinds>(in, fit);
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
    } while (KindOf<kKinds>(c) == kText);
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

// The encoding the text is read in, if any. auto reads the whole file
// first: UTF-8 when all of it is, else the bytes as they are.
std::optional<TextEncoding> ResolveEncoding(const std::optional<EncodingChoice>& choice,
                                            const std::string& path, FileOpener& files) {
  if (!choice) return std::nullopt;
  if (!choice->automatic) return choice->encoding;
  const std::unique_ptr<FileReader> reader = files.Open(path);
  const bool utf8 = ReadsAsUtf8(*reader);
  reader->Close();
  if (!utf8) return std::nullopt;
  return TextEncoding{TextEncoding::Kind::Utf8, {}};
}

// The header of the listing. With an encoding, the path (file names are
// UTF-8) and the date are mapped to the symbol set like the text, one byte
// per character, so that the header's columns count characters.
HeaderLine ComposeHeader(const std::string& path, const std::optional<TextEncoding>& encoding,
                         const ListingOptions& options, const PageLayout& layout,
                         const Clock& clock) {
  const std::tm now = clock.Now();
  const DateNames names = clock.NamesOf(now);
  const std::string date = FormatListingDate(options.Variant, now, names);
  if (!encoding) return ComposeHeaderLine(path, date, layout.Columns, options.Landscape);
  const SymbolSet set = SymbolSetOf(options);
  return ComposeHeaderLine(MapText(path, TextEncoding{TextEncoding::Kind::Utf8, {}}, set).codes,
                           MapText(date, names.encoding, set).codes, layout.Columns,
                           options.Landscape);
}

template <const ByteKinds& kKinds>
void SendText(FileReader& reader, const ListingOptions& options, const PageLayout& layout,
              HeaderLine header) {
  ListingState<kKinds> state(options, layout, std::move(header));
  state.NextPageLabel();
  state.NextLineNumber();
  state.Print(reader);
}

ListingReport PrintListing(const std::string& path, ListingOptions& options, PageLayout& layout,
                           const ListingPlatform& platform, Spooler& spooler,
                           const std::string& printerName) {
  const std::optional<TextEncoding> encoding =
      ResolveEncoding(options.Encoding, path, platform.files);
  ListingReport report;
  report.symbolSet = SymbolSetOf(options);
  std::unique_ptr<FileReader> reader;
  try {
    UPrnRaw::StartJob(spooler, printerName, kDocumentName);
    SendPreamble(options, layout);
    HeaderLine header = ComposeHeader(path, encoding, options, layout, platform.clock);
    if (options.PrintBars) ShadeIt(options, layout);
    reader = platform.files.Open(path);
    if (encoding) {
      auto text = std::make_unique<EncodedFileReader>(std::move(reader), *encoding,
                                                      report.symbolSet);
      EncodedFileReader& codes = *text;
      reader = std::move(text);
      SendText<kCodeKinds>(codes, options, layout, std::move(header));
      report.unprintable = codes.Unprintable();
    } else {
      SendText<kByteKinds>(*reader, options, layout, std::move(header));
    }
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
  return report;
}

}  // namespace

ListingReport VornListProcess(const std::string& path, ListingOptions& options,
                              PageLayout& layout, const ListingPlatform& platform,
                              const ListingDestination& destination) {
  DeriveLayout(options, layout);
  if (destination.outputFile) {
    FileSpooler fileSpooler;
    fileSpooler.SetDocumentFormat(destination.format, platform.pdfConverter);
    return PrintListing(path, options, layout, platform, fileSpooler, *destination.outputFile);
  }
  std::string printerName = platform.printers.Name(options.PrinterIndex);
  platform.printerSpooler.SetDocumentFormat(destination.format, platform.pdfConverter);
  return PrintListing(path, options, layout, platform, platform.printerSpooler, printerName);
}

}  // namespace vorn
