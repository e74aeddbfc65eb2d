#include "engine/listing/formatter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/job/file_spooler.h"
#include "engine/job/page_selection.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/bar_macro.h"
#include "engine/listing/listing_header.h"
#include "engine/listing/text_run.h"
#include "engine/listing/transparent_data.h"
#include "engine/text/auto_text_reader.h"
#include "engine/text/encoded_file_reader.h"

namespace vorn {
namespace {

constexpr std::int32_t kStartColumn = 8;
constexpr std::int32_t kColumnAfterIndent = kStartColumn + 5;
constexpr std::int32_t kFirstTextLine = 3;
constexpr int kTabWidth = 8;
constexpr std::string_view kIndent = "            ";  // StartColumn + 4 blanks
constexpr std::string_view kLineEnd = "\r\n";
// A full row's end and its continuation's indent, as the fast path sends
// them in one copy.
constexpr std::string_view kRowBreak = "\r\n            ";
static_assert(kRowBreak.substr(0, kLineEnd.size()) == kLineEnd &&
              kRowBreak.substr(kLineEnd.size()) == kIndent);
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
  kBackspace,
  kNoColumn,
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
  // The printer moves back one column at a backspace, as a terminal pager
  // does for man's bold (X BS X) and underline (_ BS X), and does not move
  // at all for NUL, BEL and VT: counted as columns, they would wrap rows
  // early.
  kinds['\b' + 1] = kBackspace;
  kinds[0 + 1] = kNoColumn;
  kinds['\a' + 1] = kNoColumn;
  kinds['\v' + 1] = kNoColumn;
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

// The formatter's kinds and the bytes that end a copied run of text agree.
constexpr bool TextRunsEndAtNonText(const ByteKinds& kinds) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool text = kinds[static_cast<std::size_t>(byte + 1)] == kText;
    if (text == EndsTextRun(static_cast<unsigned char>(byte))) return false;
  }
  return true;
}
static_assert(TextRunsEndAtNonText(kByteKinds) && TextRunsEndAtNonText(kCodeKinds));

template <const ByteKinds& kKinds>
ByteKind KindOf(int c) {
  return kKinds[static_cast<std::size_t>(c + 1)];
}

// The free part of spooler's buffer.
std::size_t FreeSize(const Spooler& spooler) {
  return static_cast<std::size_t>(spooler.FreeEnd() - spooler.FreeBegin());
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
  ListingState(const ListingOptions& options, const PageLayout& layout, HeaderLine header,
               const std::function<void(std::int64_t)>& pageBegun, PageSelection* pages)
      : options_(options),
        layout_(layout),
        header_(std::move(header)),
        pageBegun_(pageBegun),
        pages_(pages) {}

  void Print(FileReader& reader) {
    if (pages_ != nullptr) pages_->NextPage(0);
    DirectPrint(pageHeader_);
    DirectPrint(kLineEnd);
    DirectPrint(LinePrefix());
    pageLine_ = kFirstTextLine;
    std::int32_t column = kStartColumn;
    std::int64_t sourceColumn = 0;  // text columns of the source line so far
    int c = SendAhead(reader, column, sourceColumn);
    for (;;) {
      switch (KindOf<kKinds>(c)) {
        case kText: {
          const char byte = static_cast<char>(c);
          column = SendColumnPiece({&byte, 1}, column);
          ++sourceColumn;
          break;
        }
        case kTab:
          column = SendTab(column, sourceColumn, false);
          break;
        case kNoColumn: {
          const char byte = static_cast<char>(c);
          DirectPrint({&byte, 1});
          break;
        }
        case kBackspace:
          // Not back into the line number or the indent: there the
          // character after it prints where it stands.
          if (column > RowStart(column, sourceColumn)) {
            DirectPrint("\b");
            --column;
            --sourceColumn;
          }
          break;
        case kMarkedCode:
          // The code after the mark: a character the set prints at a control
          // code, or the text's own ESC, SO or SI.
          c = reader.Get();
          [[fallthrough]];
        case kPrinterControl: {
          // Sent as transparent data: the printer prints it, one column wide.
          column = SendTransparent(c, column);
          ++sourceColumn;
          if (c != kEscape) break;
          // Nor does the byte after a text ESC stand next to it in the job:
          // a text byte there goes as transparent data too, so that no
          // printer command (a UEL least of all) is in the job's bytes for
          // whatever scans them without reading PCL.
          c = reader.Get();
          if (const ByteKind after = KindOf<kKinds>(c);
              after == kText || after == kBackspace || after == kNoColumn) {
            column = SendTransparent(c, column);
            ++sourceColumn;
          } else if (KindOf<kKinds>(c) == kTab) {
            column = SendTab(column, sourceColumn, true);
          } else {
            continue;
          }
          break;
        }
        case kEnd:
          return;
        case kCarriageReturn: {
          // CR LF is one line end; any other byte after a CR is kept.
          int next = reader.Get();
          EndLine();
          c = next == '\n' ? reader.Get() : next;
          if (!StartLine(c, column, sourceColumn)) return;
          continue;
        }
        case kLineFeed:
          EndLine();
          c = reader.Get();
          if (!StartLine(c, column, sourceColumn)) return;
          continue;
        case kFormFeed: {
          // The next page begins where the form feed left the cursor, no
          // carriage return coming between: after what this row printed, on
          // a row that began where an earlier form feed left the cursor.
          const bool firstRow = sourceColumn == column - kStartColumn;
          const std::int64_t inherited =
              firstRow && lineNumber_ == formFeedLine_ ? formFeedColumn_ : 0;
          const std::int64_t printed =
              inherited + (firstRow ? static_cast<std::int64_t>(prefixLength_) + sourceColumn
                                    : static_cast<std::int64_t>(kIndent.size()) +
                                          (column - kColumnAfterIndent));
          pageLine_ = 1;
          NextLineNumber();
          DirectPrint("\f");
          formFeedLine_ = lineNumber_;
          formFeedColumn_ = printed;
          PageEjected(printed);
          c = reader.Get();
          if (!StartLine(c, column, sourceColumn)) return;
          continue;
        }
      }
      c = SendAhead(reader, column, sourceColumn);
    }
  }

  // The column where the row's text starts: after the line number on a
  // source line's first row, after the indent on a continuation. A row
  // keeps the distance between the two counts; a wrap changes it.
  static std::int32_t RowStart(std::int32_t column, std::int64_t sourceColumn) {
    return sourceColumn - column == -kStartColumn ? kStartColumn : kColumnAfterIndent;
  }

  // The byte c as transparent data at column; returns the column after it.
  std::int32_t SendTransparent(int c, std::int32_t column) {
    const TransparentByte piece = MakeTransparentByte(static_cast<char>(c));
    return SendColumnPiece({piece.data(), piece.size()}, column);
  }

  // A tab, expanded to the next stop of every 8 columns of the source line,
  // each blank sent and wrapped like a byte of the file; the first as
  // transparent data when firstTransparent. Returns the column after it.
  std::int32_t SendTab(std::int32_t column, std::int64_t& sourceColumn, bool firstTransparent) {
    for (auto blanks = kTabWidth - sourceColumn % kTabWidth; blanks > 0; --blanks) {
      column = firstTransparent ? SendTransparent(' ', column) : SendColumnPiece(" ", column);
      firstTransparent = false;
      ++sourceColumn;
    }
    return column;
  }

  // A line has ended and c follows it: the next line's prefix goes out only
  // when c is not the end, so none trails the file's last line end. False
  // at the end.
  bool StartLine(int c, std::int32_t& column, std::int64_t& sourceColumn) {
    if (KindOf<kKinds>(c) == kEnd) return false;
    SendPendingPrefix();
    column = kStartColumn;
    sourceColumn = 0;
    return true;
  }

  // Sends what it can of the bytes the reader has read ahead, storing
  // straight into the spooler's buffer (Spooler::FreeBegin) what the byte
  // by byte loop would write there: runs of text, tabs and line ends that
  // stay inside the row and the page. Returns the next byte (reader.Get),
  // which is the byte by byte loop's. A spooler without a buffer gets every
  // byte through that loop, one write each.
  int SendAhead(FileReader& reader, std::int32_t& column, std::int64_t& sourceColumn) {
    switch (ChosenTextRunPath()) {
#ifdef __SSE2__
      case TextRunPath::kAvx2:
        return SendAheadAvx2(reader, column, sourceColumn);
      case TextRunPath::kSse2:
        return SendAheadWith<Sse2TextRun>(reader, column, sourceColumn);
#endif
      default:
        return SendAheadWith<ScalarTextRun>(reader, column, sourceColumn);
    }
  }

#ifdef __SSE2__
  // Compiled for AVX2, with the copy inlined (flatten: a function compiled
  // for AVX2 cannot be forced into the template that calls it).
  [[gnu::target("avx2"), gnu::flatten]] int SendAheadAvx2(FileReader& reader, std::int32_t& column,
                                                          std::int64_t& sourceColumn) {
    return SendAheadWith<Avx2TextRun>(reader, column, sourceColumn);
  }
#endif

  // SendAhead with TextRun's copy, inlined into each caller. When the
  // spooler's buffer has too little room left for one step, the bytes are
  // stored in a piece of their own, whose write passes the buffer on.
  template <class TextRun>
  [[gnu::always_inline]] int SendAheadWith(FileReader& reader, std::int32_t& column,
                                           std::int64_t& sourceColumn) {
    Spooler& spooler = UPrnRaw::JobSpooler();
    char* const free = spooler.FreeBegin();
    const std::size_t stepRoom = StepRoom();
    std::array<char, kPieceSize> piece;
    const bool inBuffer = FreeSize(spooler) >= stepRoom;
    if (free != nullptr && (inBuffer || stepRoom <= piece.size() / 2)) {
      char* const begin = inBuffer ? free : piece.data();
      const char* const lastStep =
          inBuffer ? spooler.FreeEnd() - stepRoom : piece.data() + piece.size() - stepRoom;
      char* const end = StoreAhead<TextRun>(reader, begin, lastStep, column, sourceColumn);
      if (inBuffer)
        spooler.Commit(end);
      else if (end != begin)
        DirectPrint({begin, static_cast<std::size_t>(end - begin)});
      // A row filled at the page's end wraps with the page header.
      if (column == layout_.Columns) column = Wrap();
    }
    return reader.Get();
  }

  // The most one step of StoreAhead stores: a row's text and the whole
  // vectors past it, which is more than a tab's blanks, a row break or a
  // line end with the next prefix.
  std::size_t StepRoom() const {
    static_assert(sizeof(LineStart) <= kTextRunOverwrite && kTabWidth <= kTextRunOverwrite &&
                  kRowBreak.size() <= kTextRunOverwrite);
    return static_cast<std::size_t>(layout_.Columns) + kTextRunOverwrite;
  }
  static constexpr std::size_t kPieceSize = 1024;

  // Stores at out, a step at a time while out is at most lastStep, what the
  // byte by byte loop would write of the text ahead: runs of text, tabs, row
  // breaks and line ends inside the page. Returns where it stopped, at a byte
  // it leaves to that loop or with a row filled at the page's end (column ==
  // Columns), which needs the page header.
  template <class TextRun>
  [[gnu::always_inline]] char* StoreAhead(FileReader& reader, char* out, const char* lastStep,
                                          std::int32_t& columnInOut,
                                          std::int64_t& sourceColumnInOut) {
    const char* in = reader.AheadBegin();
    const char* const inEnd = reader.AheadEnd();
    const std::int32_t columns = layout_.Columns;
    const std::int32_t linesPerPage = layout_.LinesPerPage;
    std::int32_t pageLine = pageLine_;
    std::int32_t column = columnInOut;
    // The source line's text columns run ahead of the row's columns by the
    // prefix and the rows wrapped: only a wrap or a line end changes that.
    std::int64_t sourceAhead = sourceColumnInOut - column;
    while (out <= lastStep) {
      const auto available = static_cast<std::size_t>(inEnd - in);
      const std::size_t run = TextRun::Copy(
          in, available, out, std::min(available, static_cast<std::size_t>(columns - column)));
      in += run;
      out += run;
      column += static_cast<std::int32_t>(run);
      if (column == columns) {
        if (pageLine >= linesPerPage) break;
        ++pageLine;
        std::memcpy(out, kRowBreak.data(), kRowBreak.size());
        out += kRowBreak.size();
        sourceAhead += columns - kColumnAfterIndent;
        column = kColumnAfterIndent;
        continue;
      }
      if (in == inEnd) break;
      if (*in == '\t') {
        const auto blanks = static_cast<std::int32_t>(
            kTabWidth - static_cast<std::uint64_t>(column + sourceAhead) % kTabWidth);
        if (column + blanks >= columns) break;  // the row wraps inside the tab
        std::memcpy(out, "        ", kTabWidth);
        out += blanks;
        column += blanks;
        ++in;
        continue;
      }
      // NUL, BEL and VT take no column; a backspace takes one back, but
      // never into the line number or the indent, as in the byte loop.
      if (KindOf<kKinds>(static_cast<unsigned char>(*in)) == kNoColumn) {
        // A run of them at once, as much as one step may store: sparse
        // files hold gigabytes of NUL.
        const char* const runEnd = in + std::min<std::ptrdiff_t>(inEnd - in, columns);
        const char* next = in + 1;
        while (next != runEnd && KindOf<kKinds>(static_cast<unsigned char>(*next)) == kNoColumn)
          ++next;
        std::memcpy(out, in, static_cast<std::size_t>(next - in));
        out += next - in;
        in = next;
        continue;
      }
      if (*in == '\b') {
        if (column > RowStart(column, column + sourceAhead)) {
          *out++ = '\b';
          --column;
        }
        ++in;
        continue;
      }
      // A line end (LF, or CR LF) followed by a byte of a line on this page.
      const std::size_t lineEnd = *in == '\n'                                      ? 1
                                  : *in == '\r' && inEnd - in > 1 && in[1] == '\n' ? 2
                                                                                   : 0;
      if (lineEnd == 0 || static_cast<std::size_t>(inEnd - in) <= lineEnd ||
          KindOf<kKinds>(static_cast<unsigned char>(in[lineEnd])) == kEnd ||
          pageLine >= linesPerPage)
        break;
      ++pageLine;
      NextLineNumber();
      std::memcpy(out, &lineStart_, sizeof lineStart_);
      out += kLineEnd.size() + prefixLength_;
      in += lineEnd;
      column = kStartColumn;
      sourceAhead = -kStartColumn;
    }
    reader.Take(in);
    pageLine_ = pageLine;
    columnInOut = column;
    sourceColumnInOut = column + sourceAhead;
    return out;
  }

  // Sends what prints in one column of a row (a byte, or a byte as
  // transparent data) as one write: returns the new column, which is the one
  // after the indent when the piece filled the row.
  std::int32_t SendColumnPiece(std::string_view piece, std::int32_t column) {
    DirectPrint(piece);
    if (++column == layout_.Columns) [[unlikely]]
      return Wrap();
    return column;
  }

  // Counts the page label's number up in place while it keeps its digits
  // (then only the digits change); a new digit composes the header afresh.
  void NextPageLabel() {
    ++pageNumber_;
    if (pageBegun_) pageBegun_(pageNumber_);
    if (labelDigit_ != std::string::npos && CountUp(pageHeader_.data() + labelDigit_)) return;
    pageHeader_ = ComposePageHeader(header_, pageNumber_, layout_.Columns, options_.Landscape);
    pageHeader_ += kLineEnd;
    // The label is the last thing on the line, blanks after it; where that
    // does not hold, every page is composed.
    const std::string label = "Page " + std::to_string(pageNumber_);
    const std::size_t last =
        pageHeader_.find_last_not_of(' ', pageHeader_.size() - kLineEnd.size() - 1);
    const bool found = last != std::string::npos && last + 1 >= label.size() &&
                       pageHeader_.compare(last + 1 - label.size(), label.size(), label) == 0;
    labelDigit_ = found ? last : std::string::npos;
  }

  // Counts the prefix's digits up in place; only a carry into a new digit
  // formats the number afresh.
  void NextLineNumber() {
    ++lineNumber_;
    if (prefixLength_ != 0 && CountUp(lineStart_.prefix + prefixLength_ - 3)) return;
    prefixLength_ = FormatLinePrefix(lineNumber_, lineStart_.prefix);
  }

  // After the last page: whether anything printed on the page after the
  // last eject, which the printer then prints at the job's end.
  bool LastPageMarked() const { return pageMarked_; }

 private:
  std::string_view LinePrefix() const { return {lineStart_.prefix, prefixLength_}; }

  // Adds one to the decimal number whose last digit is at lastDigit, a blank
  // before its first; false when that needs another digit (the number is
  // then left as zeros).
  static bool CountUp(char* lastDigit) {
    char* digit = lastDigit;
    while (*digit == '9') *digit-- = '0';
    if (*digit == ' ') return false;
    ++*digit;
    return true;
  }

  // The byte just sent ejected the page; the next begins in column. With
  // the bars the overlay runs at every eject: it starts from the page's
  // corner and leaves the cursor where its drawing ends, the same on every
  // page, so no column carries over.
  void PageEjected(std::int64_t column) {
    if (pages_ == nullptr) return;
    pages_->NextPage(options_.PrintBars ? 0 : column);
    pageMarked_ = false;
  }

  void SendPageHeader() {
    pageMarked_ = true;
    NextPageLabel();
    DirectPrint(pageHeader_);
    DirectPrint(kLineEnd);
    pageLine_ = kFirstTextLine;
  }

  void SendPendingPrefix() {
    pageMarked_ = true;
    if (pageLine_ > layout_.LinesPerPage) SendPageHeader();
    DirectPrint(LinePrefix());
  }

  // Ends a full printed row and starts its continuation; returns the column
  // after the indent.
  std::int32_t Wrap() {
    DirectPrint(kLineEnd);
    if (++pageLine_ > layout_.LinesPerPage) {
      PageEjected(0);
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
    if (pageLine_ > layout_.LinesPerPage) PageEjected(0);
  }

  const ListingOptions& options_;
  const PageLayout& layout_;
  HeaderLine header_;
  const std::function<void(std::int64_t)>& pageBegun_;
  std::string pageHeader_;                      // header text of the current page, with CR LF
  std::size_t labelDigit_ = std::string::npos;  // the page number's last digit in it
  // Counted in 64 bits: a file of more than 2^31 lines keeps its numbers.
  std::int64_t pageNumber_ = 0;
  std::int64_t lineNumber_ = 0;
  // A line end and the next line's prefix side by side: the fast path
  // sends both with one copy.
  struct LineStart {
    char lineEnd[2] = {'\r', '\n'};
    char prefix[kLinePrefixCapacity] = {};
  };
  LineStart lineStart_;
  std::size_t prefixLength_ = 0;
  std::int32_t pageLine_ = 0;
  PageSelection* pages_;  // none: every page is sent
  bool pageMarked_ = true;
  // The line that began after the last form feed, and the column that form
  // feed left the cursor in.
  std::int64_t formFeedLine_ = 0;
  std::int64_t formFeedColumn_ = 0;
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The header of the listing, one byte per column: the path (in the
// locale's character set, PathEncoding) and the date's names (in the
// LC_TIME locale's) are mapped to the symbol set like the text, whatever
// way the text is read. ASCII keeps its bytes.
HeaderLine ComposeHeader(const std::string& path, const ListingOptions& options,
                         const PageLayout& layout, const Clock& clock) {
  const std::tm now = clock.Now();
  const DateNames names = clock.NamesOf(now);
  std::string date = FormatListingDate(options.Variant, now, names);
  const SymbolSet set = SymbolSetOf(options);
  std::string shownPath = path;
  if (!IsAscii(path))
    if (const auto encoding = PathEncoding(path, options.Encoding))
      shownPath = MapText(path, *encoding, set).codes;
  if (!IsAscii(date)) date = MapText(date, names.encoding, set).codes;
  return ComposeHeaderLine(shownPath, date, layout.Columns, options.Landscape);
}

template <const ByteKinds& kKinds>
void SendText(FileReader& reader, const ListingOptions& options, const PageLayout& layout,
              HeaderLine header, const std::function<void(std::int64_t)>& pageBegun,
              PageSelection* pages) {
  ListingState<kKinds> state(options, layout, std::move(header), pageBegun, pages);
  state.NextPageLabel();
  state.NextLineNumber();
  state.Print(reader);
  if (pages != nullptr) pages->ListingEnded(state.LastPageMarked());
}

// Where the first line of a page after an eject stands: three quarters of
// a line below the top margin, at the listing's line spacing (the first
// page's first line is at the spacing before the preamble's).
std::string TopOfPage(const PageLayout& layout) {
  const std::int32_t quarters = 3 * layout.LinePitch;  // in quarter decipoints
  static constexpr const char* kFractions[] = {"", ".25", ".5", ".75"};
  return "\x1b&a" + std::to_string(quarters / 4) + kFractions[quarters % 4] + "V";
}

// The job's title: the file's name, as lp titles a job.
std::string JobTitleOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ListingReport PrintListing(const std::string& path, ListingOptions& options, PageLayout& layout,
                           const ListingPlatform& platform, Spooler& jobSpooler,
                           const std::string& printerName, const JobSettings& settings) {
  ListingReport report;
  report.symbolSet = SymbolSetOf(options);
  std::unique_ptr<FileReader> reader;
  // With page ranges the job's bytes pass through the selection.
  std::optional<PageSelection> selection;
  if (settings.pages) selection.emplace(jobSpooler, *settings.pages, TopOfPage(layout));
  Spooler& spooler = selection ? *selection : jobSpooler;
  PageSelection* pages = selection ? &*selection : nullptr;
  try {
    UPrnRaw::StartJob(spooler, printerName, kDocumentName, JobTitleOf(path));
    SendPreamble(options, layout, settings.sides);
    HeaderLine header = ComposeHeader(path, options, layout, platform.clock);
    if (options.PrintBars) ShadeIt(options, layout);
    reader = platform.files.Open(path);
    if (options.Encoding && options.Encoding->automatic) {
      auto text = std::make_unique<AutoTextReader>(std::move(reader), report.symbolSet);
      AutoTextReader& codes = *text;
      reader = std::move(text);
      SendText<kCodeKinds>(codes, options, layout, std::move(header), platform.pageBegun, pages);
      report.unprintable = codes.Unprintable();
    } else if (options.Encoding) {
      auto text = std::make_unique<EncodedFileReader>(std::move(reader), options.Encoding->encoding,
                                                      report.symbolSet);
      EncodedFileReader& codes = *text;
      reader = std::move(text);
      SendText<kCodeKinds>(codes, options, layout, std::move(header), platform.pageBegun, pages);
      report.unprintable = codes.Unprintable();
    } else {
      SendText<kByteKinds>(*reader, options, layout, std::move(header), platform.pageBegun, pages);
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

ListingReport VornListProcess(const std::string& path, ListingOptions& options, PageLayout& layout,
                              const ListingPlatform& platform,
                              const ListingDestination& destination) {
  DeriveLayout(options, layout);
  if (destination.outputFile) {
    FileSpooler fileSpooler;
    fileSpooler.SetDocumentFormat(destination.format, platform.pdfConverter);
    return PrintListing(path, options, layout, platform, fileSpooler, *destination.outputFile,
                        destination.format.settings);
  }
  std::string printerName = platform.printers.Name(options.PrinterIndex);
  platform.printerSpooler.SetDocumentFormat(destination.format, platform.pdfConverter);
  return PrintListing(path, options, layout, platform, platform.printerSpooler, printerName,
                      destination.format.settings);
}

}  // namespace vorn
