#include "formatter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "bar_macro.h"
#include "file_spooler.h"
#include "listing_header.h"
#include "uprnraw.h"

namespace vorn {
namespace {

constexpr std::int32_t kStartColumn = 8;
constexpr std::int32_t kColumnAfterIndent = kStartColumn + 5;
constexpr std::int32_t kFirstTextLine = 3;
constexpr int kTabWidth = 8;
constexpr std::string_view kIndent = "            ";  // StartColumn + 4 blanks
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kEndOfFile = 26;  // Ctrl-Z ends the input

// How the character loop treats each byte value: one table lookup per byte.
enum ByteKind : std::uint8_t { kText, kCarriageReturn, kLineFeed, kFormFeed, kTab };

constexpr std::array<ByteKind, 256> MakeByteKinds() {
  std::array<ByteKind, 256> kinds{};
  kinds['\r'] = kCarriageReturn;
  kinds['\n'] = kLineFeed;
  kinds['\f'] = kFormFeed;
  kinds['\t'] = kTab;
  return kinds;
}
constexpr std::array<ByteKind, 256> kByteKinds = MakeByteKinds();

void DirectPrint(std::string_view text) {
  UPrnRaw::WriteData(text.data(), static_cast<std::int32_t>(text.size()));
}

// The running state of one listing.
class ListingState {
 public:
  ListingState(const ListingOptions& options, const PageLayout& layout, HeaderLine header)
      : options_(options), layout_(layout), header_(std::move(header)) {}

  void Print(FileReader& reader) {
    reader_ = &reader;
    DirectPrint(pageHeader_);
    DirectPrint(kLineEnd);
    DirectPrint(LinePrefix());
    column_ = kStartColumn;
    pageLine_ = kFirstTextLine;
    prefixPending_ = false;
    for (int c = NextByte(); c >= 0; c = NextByte()) {
      if (prefixPending_) SendPendingPrefix();
      switch (kByteKinds[static_cast<unsigned char>(c)]) {
        case kText:
          SendText(static_cast<char>(c));
          break;
        case kCarriageReturn: {
          // CR LF is one line end; any other byte after a CR is kept.
          int next = NextByte();
          if (next != '\n') pushedBack_ = next;
          EndLine();
          break;
        }
        case kLineFeed:
          EndLine();
          break;
        case kFormFeed:
          pageLine_ = 1;
          prefixPending_ = true;
          NextLineNumber();
          sourceColumn_ = 0;
          DirectPrint("\f");
          break;
        case kTab:
          // Expanded to the next stop of every 8 columns of the source line,
          // each blank sent and wrapped like a byte of the file.
          for (int blanks = kTabWidth - static_cast<int>(sourceColumn_ % kTabWidth); blanks > 0;
               --blanks)
            SendText(' ');
          break;
      }
    }
  }

  void NextPageLabel() {
    ++pageNumber_;
    pageHeader_ = ComposePageHeader(header_, pageNumber_, layout_.Columns, options_.Landscape);
    pageHeader_ += kLineEnd;
  }

  void NextLineNumber() { prefixLength_ = FormatLinePrefix(++lineNumber_, prefix_); }

 private:
  std::string_view LinePrefix() const { return {prefix_, prefixLength_}; }

  // The next input byte, or -1 once the file or a byte 26 has ended it;
  // nothing is read after that.
  int NextByte() {
    if (pushedBack_ != kNone) {
      int c = pushedBack_;
      pushedBack_ = kNone;
      return c;
    }
    if (ended_) return -1;
    int c = reader_->Get();
    if (c < 0 || c == kEndOfFile) {
      ended_ = true;
      return -1;
    }
    return c;
  }

  void SendPageHeader() {
    NextPageLabel();
    DirectPrint(pageHeader_);
    DirectPrint(kLineEnd);
    pageLine_ = kFirstTextLine;
  }

  void SendPendingPrefix() {
    if (pageLine_ > layout_.LinesPerPage) SendPageHeader();
    DirectPrint(LinePrefix());
    column_ = kStartColumn;
    prefixPending_ = false;
  }

  void SendText(char c) {
    UPrnRaw::WriteData(&c, 1);
    ++sourceColumn_;
    if (++column_ != layout_.Columns) return;
    DirectPrint(kLineEnd);
    if (++pageLine_ > layout_.LinesPerPage) {
      if (options_.Variant == ListingVariant::Window && options_.PrintBars)
        ShadeIt(options_, layout_);
      SendPageHeader();
    }
    DirectPrint(kIndent);
    column_ = kColumnAfterIndent;
  }

  void EndLine() {
    ++pageLine_;
    prefixPending_ = true;
    NextLineNumber();
    sourceColumn_ = 0;
    DirectPrint(kLineEnd);
  }

  static constexpr int kNone = -2;

  const ListingOptions& options_;
  const PageLayout& layout_;
  HeaderLine header_;
  std::string pageHeader_;  // header text of the current page, with CR LF
  // Counted in 64 bits: a file of more than 2^31 lines keeps its numbers.
  std::int64_t pageNumber_ = 0;
  std::int64_t lineNumber_ = 0;
  char prefix_[kLinePrefixCapacity] = {};
  std::size_t prefixLength_ = 0;
  std::int32_t column_ = 0;
  std::int32_t pageLine_ = 0;
  bool prefixPending_ = false;
  std::int64_t sourceColumn_ = 0;  // text columns of the source line so far
  FileReader* reader_ = nullptr;
  int pushedBack_ = kNone;
  bool ended_ = false;
};

void PrintListing(const std::string& path, ListingOptions& options, PageLayout& layout,
                  const ListingPlatform& platform, Spooler& spooler,
                  const std::string& printerName) {
  std::unique_ptr<FileReader> reader;
  try {
    UPrnRaw::StartJob(spooler, printerName, kDocumentName);
    SendPreamble(options);
    ListingState state(options, layout,
                       ComposeHeaderLine(path, FormatListingDate(options.Variant, platform.clock.Now()),
                                         layout.Columns));
    if (options.PrintBars) ShadeIt(options, layout);
    state.NextPageLabel();
    state.NextLineNumber();
    reader = platform.files.Open(path);
    state.Print(*reader);
    reader->Close();
    if (options.Variant == ListingVariant::Window && options.PrintBars) ShadeIt(options, layout);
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
    PrintListing(path, options, layout, platform, fileSpooler, *destination.outputFile);
    return;
  }
  std::string printerName = platform.printers.Name(options.PrinterIndex);
  PrintListing(path, options, layout, platform, platform.printerSpooler, printerName);
}

}  // namespace vorn
