#include "tests/reliability/reference_listing.h"

#include <cstdio>

namespace vorn::reference {
namespace {

const std::string ESC = "\x1b";
const std::string CRLF = "\r\n";
// PCL's transparent print data for one byte: the printer prints it.
const std::string TRANSPARENT_BYTE = ESC + "&p1X";

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November",
                               "December"};

std::string Number(long long n) { return std::to_string(n); }

// Puts text in front of the character at 1-based position pos; below 1
// counts as 1, past the end appends. Nothing is overwritten.
std::string InsertAt(const std::string& line, const std::string& text, long long pos) {
  if (pos < 1) pos = 1;
  if (pos > static_cast<long long>(line.size()) + 1) pos = static_cast<long long>(line.size()) + 1;
  std::string before = line.substr(0, static_cast<std::size_t>(pos - 1));
  std::string after = line.substr(static_cast<std::size_t>(pos - 1));
  return before + text + after;
}

struct Page {
  int columns;
  int halfInchesTall;
  int barHalfInches;
};

Page TableRow(bool compressed, bool landscape) {
  if (compressed && !landscape) return {133, 20, 16};
  if (compressed && landscape) return {176, 15, 21};
  if (!compressed && !landscape) return {80, 20, 16};
  return {105, 15, 21};
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A text byte that would command the printer: ESC, SO, SI.
bool CommandsThePrinter(char c) { return c == 27 || c == 14 || c == 15; }

// A byte of a name that would command the printer or break the header line.
bool IsControlInName(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

class Listing {
 public:
  Listing(const Settings& s, const std::string& path, const Moment& moment) : s_(s) {
    Page page = TableRow(s.compressed, s.landscape);
    columns_ = page.columns;
    barHeight_ = s.barHeight;
    if (!s.window && s.linesPerInch == 6 && barHeight_ != 1) barHeight_ = 3;
    linePitch_ = 720 / s.linesPerInch;
    linesPerPage_ = page.halfInchesTall * s.linesPerInch / 2;
    barDots_ = page.barHalfInches * 300 / 2;

    // The header: file part at the left, date centred, unless the file part
    // reaches the date's column; then the date follows it after one blank
    // and must end by column Columns - 11 (portrait) or Columns - 12
    // (landscape); when it cannot, the path shown is "..." and the end of
    // the full path, as much as fits.
    std::string filePart = "  File: " + ShortenedPath(path);
    std::string date = DateText(s.window, moment);
    long long datePos = columns_ / 2 - static_cast<long long>(date.size()) / 2;
    if (static_cast<long long>(filePart.size()) >= datePos) {
      long long lastDateColumn = columns_ - (s.landscape ? 12 : 11);
      long long longest = lastDateColumn - static_cast<long long>(date.size()) - 1;
      if (longest < 11) longest = 11;  // "  File: ..." at the least
      if (static_cast<long long>(filePart.size()) > longest) {
        filePart = "  File: ...";
        long long keep = longest - static_cast<long long>(filePart.size());
        filePart += path.substr(path.size() - static_cast<std::size_t>(keep));
      }
      datePos = static_cast<long long>(filePart.size()) + 2;
    }
    std::string line(static_cast<std::size_t>(columns_), ' ');
    line = InsertAt(line, filePart, 1);
    header_ = InsertAt(line, date, datePos);
    dateLastColumn_ = datePos + static_cast<long long>(date.size()) - 1;
    filePartLength_ = static_cast<long long>(filePart.size());
  }

  std::vector<std::string> Run(const std::string& input) {
    Preamble();
    if (s_.printBars) Macro();
    page_ = 1;
    line_ = 1;
    Send(HeaderOfPage() + CRLF);
    Send(CRLF);
    Send(Prefix());
    column_ = 8;
    pageLine_ = 3;
    prefixPending_ = false;

    std::string text = input;
    std::size_t eof = text.find('\x1a');
    if (eof != std::string::npos) text.resize(eof);

    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      i = i + 1;
      if (prefixPending_) {
        if (pageLine_ > linesPerPage_) NewPage();
        Send(Prefix());
        column_ = 8;
        prefixPending_ = false;
      }
      if (c == '\r') {
        if (i < text.size() && text[i] == '\n') i = i + 1;  // CR LF: one line end
        EndOfLine();
      } else if (c == '\n') {
        EndOfLine();
      } else if (c == '\f') {
        pageLine_ = 1;
        prefixPending_ = true;
        line_ = line_ + 1;
        sourceColumn_ = 0;
        Send("\f");
      } else if (c == '\t') {
        int blanks = 8 - sourceColumn_ % 8;
        for (int k = 0; k < blanks; k++) TextByte(' ');
      } else {
        TextByte(c);
      }
    }
    if (s_.window && s_.printBars) Macro();
    return writes_;
  }

 private:
  void Send(const std::string& bytes) { writes_.push_back(bytes); }

  void Preamble() {
    Send(ESC + "E");
    if (s_.landscape) Send(ESC + "&l1O");
    Send(ESC + "&l" + Number(s_.linesPerInch) + "D");
    Send(ESC + "&l" + Number(linesPerPage_) + "F");  // text length: the whole page
    if (s_.window) {
      std::string font = s_.ibmSymbolSet ? ESC + "(10U" : ESC + "(8U";
      if (s_.linePrinterFont)
        font += ESC + "(s0p" + (s_.compressed ? "16.67" : "10") + "h8.5v0s0b0T";
      else if (s_.compressed)
        font += ESC + "(s0p16.67H";
      Send(font);
    } else {
      if (s_.ibmSymbolSet) Send(ESC + "(10U");
      if (s_.compressed) Send(ESC + "(s0p16.66H");
    }
  }

  void Bar(long long v, long long h) {
    Send(ESC + "&a" + Number(v) + "V");
    Send(ESC + "*c" + Number(barDots_) + "A");
    Send(ESC + "*c" + Number(h) + "V");
    Send(ESC + "*c10G");
    Send(ESC + "*c2P");
  }

  void Macro() {
    long long h = static_cast<long long>(barHeight_) * linePitch_;
    long long textHeight = static_cast<long long>(linePitch_) * linesPerPage_;
    Send(ESC + "&f1Y");
    Send(ESC + "&f0X");
    Send(ESC + "&f0S");
    if (!s_.window && s_.color) Send(ESC + "*v10S");
    Bar(0, h);
    for (long long v = h; v <= textHeight - 1; v++)
      if (v % (2 * h) == 0) Bar(v, h);
    Send(ESC + "&f1S");
    Send(ESC + "&f1X");
    Send(ESC + "&f4X");
  }

  std::string HeaderOfPage() const {
    std::string label = "Page " + Number(page_);
    long long pos = columns_ - static_cast<long long>(label.size()) + (s_.landscape ? 0 : 1);
    if (pos < dateLastColumn_ + 2) pos = dateLastColumn_ + 2;  // never into the date
    std::string columns = InsertAt(header_, label, pos);
    // Laid out in columns; then each control byte of the name is wrapped.
    std::string sent;
    for (long long k = 0; k < static_cast<long long>(columns.size()); k++) {
      char c = columns[static_cast<std::size_t>(k)];
      if (k >= 8 && k < filePartLength_ && IsControlInName(c)) sent += TRANSPARENT_BYTE;
      sent += c;
    }
    return sent;
  }

  std::string Prefix() const {
    std::string n = Number(line_);
    std::string blanks;
    for (int k = static_cast<int>(n.size()); k < 6; k++) blanks += ' ';
    return blanks + " " + n + ": ";
  }

  void NewPage() {
    page_ = page_ + 1;
    Send(HeaderOfPage() + CRLF);
    Send(CRLF);
    pageLine_ = 3;
  }

  void EndOfLine() {
    pageLine_ = pageLine_ + 1;
    prefixPending_ = true;
    line_ = line_ + 1;
    sourceColumn_ = 0;
    Send(CRLF);
  }

  void TextByte(char c) {
    if (CommandsThePrinter(c))
      Send(TRANSPARENT_BYTE + c);
    else
      Send(std::string(1, c));
    sourceColumn_ = sourceColumn_ + 1;
    column_ = column_ + 1;
    if (column_ == columns_) {
      Send(CRLF);
      pageLine_ = pageLine_ + 1;
      if (pageLine_ > linesPerPage_) {
        if (s_.window && s_.printBars) Macro();
        NewPage();
      }
      Send(std::string(12, ' '));
      column_ = 13;
    }
  }

  Settings s_;
  int columns_, barHeight_, linePitch_, linesPerPage_, barDots_;
  std::string header_;
  long long dateLastColumn_;
  long long filePartLength_;
  long long page_ = 0, line_ = 0;
  int column_ = 0, pageLine_ = 0;
  long long sourceColumn_ = 0;
  bool prefixPending_ = false;
  std::vector<std::string> writes_;
};

}  // namespace

std::string ShortenedPath(const std::string& path) {
  bool anySeparator = false;
  for (char c : path)
    if (IsSeparator(c)) anySeparator = true;
  if (!anySeparator) return "";
  if (path.size() < 30) return path;
  long long cut = -1;
  for (long long j = static_cast<long long>(path.size()) - 2; j >= 0; j--) {
    if (IsSeparator(path[static_cast<std::size_t>(j)])) {
      cut = j;
      break;
    }
  }
  // Only the final character is a separator: it alone is the tail.
  if (cut < 0) cut = static_cast<long long>(path.size()) - 1;
  std::string tail = path.substr(static_cast<std::size_t>(cut));
  long long headLength = 25 - static_cast<long long>(tail.size());
  std::string head = headLength > 0 ? path.substr(0, static_cast<std::size_t>(headLength)) : "";
  return head + "..." + tail;
}

std::string DateText(bool window, const Moment& m) {
  int hour = m.hour % 12;
  if (hour == 0) hour = 12;
  std::string marker = m.hour < 12 ? "AM" : "PM";
  std::string minutes = (m.minute < 10 ? "0" : "") + Number(m.minute);
  std::string start = std::string(kWeekdays[m.weekday]) + ", " + kMonths[m.month - 1] + " " +
                      Number(m.day) + ", " + Number(m.year);
  if (window) return start + " at " + Number(hour) + ":" + minutes + " " + marker;
  std::string hours = (hour < 10 ? "0" : "") + Number(hour);
  return " " + start + ",  at  " + hours + ":" + minutes + " " + marker;
}

std::vector<std::string> ExpectedWrites(const std::string& input, const Settings& settings,
                                        const std::string& path, const Moment& moment) {
  Listing listing(settings, path, moment);
  return listing.Run(input);
}

}  // namespace vorn::reference
