#include "tests/reliability/reference_listing.h"

#include <cstdio>

#include "engine/text/latin_forms.h"
#include "engine/text/plain_forms.h"
#include "engine/text/symbol_sets.h"
#include "engine/text/unicode_tables.h"

namespace vorn::reference {
namespace {

const std::string ESC = "\x1b";
const std::string CRLF = "\r\n";
// PCL's transparent print data for one byte: the printer prints it.
const std::string TRANSPARENT_BYTE = ESC + "&p1X";

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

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

// Characters, and the symbol set's codes for them.

constexpr char32_t kInvalid = 0xFFFD;  // bytes that are no character
constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kEndOfText = 26;

SymbolSet SetOf(const Settings& s) { return s.ibmSymbolSet ? SymbolSet::Pc8 : SymbolSet::Roman8; }

// UTF-8 read character by character. A sequence that breaks off is one
// invalid character up to the byte that does not fit, which is then read
// again; a byte that starts no sequence is one by itself. A byte order mark
// at the very start is no character of the text.
struct Decoded {
  std::vector<char32_t> characters;
  bool valid = true;
};

Decoded DecodeUtf8(const std::string& bytes) {
  Decoded decoded;
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      decoded.characters.push_back(b);
      i = i + 1;
      continue;
    }
    int following;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the first
    if (b >= 0xC2 && b <= 0xDF) {
      following = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      following = 2;
      c = b & 0x0F;
      if (b == 0xE0) low = 0xA0;   // shorter forms exist
      if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      following = 3;
      c = b & 0x07;
      if (b == 0xF0) low = 0x90;   // shorter forms exist
      if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
      decoded.characters.push_back(kInvalid);
      decoded.valid = false;
      i = i + 1;
      continue;
    }
    std::size_t j = i + 1;
    bool complete = true;
    for (int k = 0; k < following; k++) {
      if (j >= bytes.size()) {
        complete = false;
        break;
      }
      unsigned char next = static_cast<unsigned char>(bytes[j]);
      if (next < low || next > high) {
        complete = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
      j = j + 1;
      low = 0x80;
      high = 0xBF;
    }
    decoded.characters.push_back(complete ? c : kInvalid);
    if (!complete) decoded.valid = false;
    i = j;
  }
  if (!decoded.characters.empty() && decoded.characters[0] == kByteOrderMark)
    decoded.characters.erase(decoded.characters.begin());
  return decoded;
}

std::vector<char32_t> DecodeLatin1(const std::string& bytes) {
  std::vector<char32_t> characters;
  for (char b : bytes) characters.push_back(static_cast<unsigned char>(b));
  return characters;
}

bool IsControlCharacter(char32_t c) { return c < 32 || c == 127; }

// The code of c in the set: the first code that prints it, or -1.
int CodeInSet(SymbolSet set, char32_t c) {
  for (int code = 0; code < 256; code++) {
    char32_t printed = SymbolSetToUnicode(set, static_cast<unsigned char>(code));
    if (printed != 0 && printed == c) return code;
  }
  return -1;
}

bool IsCombiningMark(char32_t c) {
  for (const CodeRange& range : CombiningMarks())
    if (c >= range.first && c <= range.last) return true;
  return false;
}

// c without its last accent, or 0.
char32_t CanonicalBaseOf(char32_t c) {
  for (const CanonicalBase& entry : CanonicalBases())
    if (entry.character == c) return entry.base;
  return 0;
}

char32_t PlainFormOf(char32_t c) {
  for (const PlainRange& range : PlainRanges())
    if (c >= range.first && c <= range.last) return range.plain;
  return 0;
}

// What c followed by the mark composes to, or 0.
char32_t ComposedWith(char32_t c, char32_t mark) {
  for (const CanonicalComposition& entry : CanonicalCompositions())
    if (entry.first == c && entry.second == mark) return entry.composed;
  return 0;
}

struct Mapped {
  PrintedCharacter printed;
  bool unprintable;
};

// A character other than a combining mark as it prints in the set: a
// control as it is (ESC, SO and SI as transparent data); any other the
// set's code for it, for its base without the accent, or for its plain
// form, as many steps as it takes; else "?". A code below 32 or 127 goes
// out as transparent data.
Mapped MapCharacter(char32_t c, SymbolSet set) {
  if (IsControlCharacter(c)) {
    bool commands = c == 27 || c == 14 || c == 15;
    return {{static_cast<char>(c), commands}, false};
  }
  for (;;) {
    int code = CodeInSet(set, c);
    if (code >= 0) return {{static_cast<char>(code), code < 32 || code == 127}, false};
    if (CanonicalBaseOf(c) != 0)
      c = CanonicalBaseOf(c);
    else if (PlainFormOf(c) != 0)
      c = PlainFormOf(c);
    else
      return {{'?', false}, true};
  }
}

// A character that maps to "?" but has a Latin form that the set prints
// (ICU's, as the engine asks it): the form's letters, one each; else none.
std::vector<PrintedCharacter> LatinLetters(char32_t c, SymbolSet set) {
  std::vector<PrintedCharacter> letters;
  for (char letter : LatinFormOf(c)) {
    Mapped m = MapCharacter(static_cast<unsigned char>(letter), set);
    if (m.unprintable || m.printed.transparent) return {};
    letters.push_back(m.printed);
  }
  return letters;
}

// The characters as they print. A combining mark joins the character
// before it where the pair composes to one (which is then mapped), else it
// is dropped; with no character before it (at the start, after a control)
// it prints as "?", which no later mark joins. A character printed as its
// Latin form counts as the form's last letter.
PrintedText MapCharacters(const std::vector<char32_t>& characters, SymbolSet set) {
  PrintedText text;
  bool joinable = false;  // the last character printed may take a mark
  char32_t last = 0;
  // Appends c as it prints; returns the character a mark would join.
  auto append = [&](char32_t c) {
    Mapped m = MapCharacter(c, set);
    if (m.unprintable) {
      std::vector<PrintedCharacter> letters = LatinLetters(c, set);
      if (!letters.empty()) {
        for (const PrintedCharacter& letter : letters) text.characters.push_back(letter);
        return static_cast<char32_t>(static_cast<unsigned char>(letters.back().code));
      }
    }
    text.characters.push_back(m.printed);
    if (m.unprintable) text.unprintable = text.unprintable + 1;
    return c;
  };
  for (char32_t c : characters) {
    if (IsCombiningMark(c)) {
      if (!joinable) {
        text.characters.push_back({'?', false});
        text.unprintable = text.unprintable + 1;
        joinable = true;
        last = kInvalid;
        continue;
      }
      char32_t composed = ComposedWith(last, c);
      if (composed == 0) continue;
      if (MapCharacter(last, set).unprintable) text.unprintable = text.unprintable - 1;
      text.characters.pop_back();
      last = append(composed);
      continue;
    }
    joinable = !IsControlCharacter(c);
    last = append(c);
  }
  return text;
}

std::string CodesOf(const PrintedText& text) {
  std::string codes;
  for (const PrintedCharacter& c : text.characters) codes += c.code;
  return codes;
}

// Automatic decided: UTF-8 when the whole input is.
Settings::Encoding Resolved(const Settings& s, const std::string& input) {
  if (s.encoding != Settings::Encoding::Automatic) return s.encoding;
  return DecodeUtf8(input).valid ? Settings::Encoding::Utf8 : Settings::Encoding::Bytes;
}

class Listing {
 public:
  // path and date as the header shows them, one byte per column.
  Listing(const Settings& s, const std::string& path, const std::string& date) : s_(s) {
    Page page = TableRow(s.compressed, s.landscape);
    columns_ = page.columns;
    // On paper, a row holds only the columns that start inside the logical
    // page (a printer drops the others); a first row prints one column more
    // than columns_, so columns_ stays one under them, and never under 40.
    int width = s.landscape ? s.landscapeWidthDots : s.portraitWidthDots;
    if (width > 0) {
      double perColumn = s.compressed ? 300 / 16.67 : 30;
      int fitting = 0;
      while (fitting * perColumn < width) fitting = fitting + 1;
      int fit = fitting - 1 < 40 ? 40 : fitting - 1;
      if (fit < columns_) columns_ = fit;
    }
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
    dateFirstColumn_ = datePos;
    dateLastColumn_ = datePos + static_cast<long long>(date.size()) - 1;
    filePartLength_ = static_cast<long long>(filePart.size());
  }

  std::vector<std::string> Run(const std::vector<PrintedCharacter>& text) {
    Preamble();
    if (s_.printBars) Macro();
    page_ = 1;
    line_ = 1;
    Send(HeaderOfPage() + CRLF);
    Send(CRLF);
    Send(Prefix());
    column_ = 8;
    firstRow_ = true;
    pageLine_ = 3;
    prefixPending_ = false;

    std::size_t i = 0;
    while (i < text.size()) {
      PrintedCharacter c = text[i];
      i = i + 1;
      if (prefixPending_) {
        if (pageLine_ > linesPerPage_) NewPage();
        Send(Prefix());
        column_ = 8;
        firstRow_ = true;
        prefixPending_ = false;
      }
      // The byte after a text ESC goes as transparent data too, so that no
      // printer command stands in the job's bytes.
      const bool afterEscape = i >= 2 && text[i - 2].transparent && text[i - 2].code == 27;
      if (c.transparent) {  // printed, whatever its code
        TextByte(c);
      } else if (c.code == '\r') {
        // CR LF: one line end
        if (i < text.size() && !text[i].transparent && text[i].code == '\n') i = i + 1;
        EndOfLine();
      } else if (c.code == '\n') {
        EndOfLine();
      } else if (c.code == '\f') {
        pageLine_ = 1;
        prefixPending_ = true;
        line_ = line_ + 1;
        sourceColumn_ = 0;
        Send("\f");
      } else if (c.code == '\t') {
        int blanks = 8 - sourceColumn_ % 8;
        for (int k = 0; k < blanks; k++) TextByte({' ', k == 0 && afterEscape});
      } else if (!afterEscape && (c.code == 0 || c.code == 7 || c.code == 11)) {
        Send(std::string(1, c.code));  // the printer does not move
      } else if (!afterEscape && c.code == 8) {
        // Back one column, but never into the line number or the indent.
        int rowStart = firstRow_ ? 8 : 13;
        if (column_ > rowStart) {
          Send("\b");
          column_ = column_ - 1;
          sourceColumn_ = sourceColumn_ - 1;
        }
      } else {
        TextByte({c.code, afterEscape});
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
    // Laid out in columns; then each control byte of the name and of the
    // date is wrapped.
    std::string sent;
    for (long long k = 0; k < static_cast<long long>(columns.size()); k++) {
      char c = columns[static_cast<std::size_t>(k)];
      bool inName = k >= 8 && k < filePartLength_;
      bool inDate = k >= dateFirstColumn_ - 1 && k < dateLastColumn_;
      bool afterEscape = k > 0 && columns[static_cast<std::size_t>(k - 1)] == 27;
      bool previousInPart = (k - 1 >= 8 && k - 1 < filePartLength_) ||
                            (k - 1 >= dateFirstColumn_ - 1 && k - 1 < dateLastColumn_);
      if ((inName || inDate) && (IsControlInName(c) || (afterEscape && previousInPart)))
        sent += TRANSPARENT_BYTE;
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

  void TextByte(PrintedCharacter c) {
    if (c.transparent)
      Send(TRANSPARENT_BYTE + c.code);
    else
      Send(std::string(1, c.code));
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
      firstRow_ = false;
    }
  }

  Settings s_;
  int columns_, barHeight_, linePitch_, linesPerPage_, barDots_;
  std::string header_;
  long long dateFirstColumn_, dateLastColumn_;
  long long filePartLength_;
  long long page_ = 0, line_ = 0;
  int column_ = 0, pageLine_ = 0;
  long long sourceColumn_ = 0;
  bool firstRow_ = true;  // the row is a source line's first, after its number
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
  std::string weekday = m.weekdayName.empty() ? kWeekdays[m.weekday] : m.weekdayName;
  std::string month = m.monthName.empty() ? kMonths[m.month - 1] : m.monthName;
  std::string start = weekday + ", " + month + " " + Number(m.day) + ", " + Number(m.year);
  if (window) return start + " at " + Number(hour) + ":" + minutes + " " + marker;
  std::string hours = (hour < 10 ? "0" : "") + Number(hour);
  return " " + start + ",  at  " + hours + ":" + minutes + " " + marker;
}

PrintedText TextAsPrinted(const std::string& input, const Settings& settings) {
  Settings::Encoding encoding = Resolved(settings, input);
  if (encoding == Settings::Encoding::Bytes) {
    PrintedText text;
    for (char c : input) {
      if (c == '\x1a') break;
      text.characters.push_back({c, CommandsThePrinter(c)});
    }
    return text;
  }
  std::vector<char32_t> characters =
      encoding == Settings::Encoding::Utf8 ? DecodeUtf8(input).characters : DecodeLatin1(input);
  std::vector<char32_t> beforeTheEnd;
  for (char32_t c : characters) {
    if (c == kEndOfText) break;
    beforeTheEnd.push_back(c);
  }
  return MapCharacters(beforeTheEnd, SetOf(settings));
}

std::vector<std::string> ExpectedWrites(const std::string& input, const Settings& settings,
                                        const std::string& path, const Moment& moment) {
  std::string shownPath = path;
  std::string date = DateText(settings.window, moment);
  // A name is in the locale's set. In an ASCII locale it is read as UTF-8
  // for a text read in an encoding; auto decides before it has read the
  // text: by the name alone. In a UTF-8 locale a name that is not UTF-8
  // shows its bytes.
  bool pathAsUtf8 = settings.encoding != Settings::Encoding::Bytes;
  if (settings.encoding == Settings::Encoding::Automatic) pathAsUtf8 = DecodeUtf8(path).valid;
  if (settings.names == Settings::Names::Utf8) pathAsUtf8 = DecodeUtf8(path).valid;
  if (settings.names == Settings::Names::Latin1)
    shownPath = CodesOf(MapCharacters(DecodeLatin1(path), SetOf(settings)));
  else if (pathAsUtf8)
    shownPath = CodesOf(MapCharacters(DecodeUtf8(path).characters, SetOf(settings)));
  // The model's date is plain ASCII, which keeps its bytes.
  Listing listing(settings, shownPath, date);
  return listing.Run(TextAsPrinted(input, settings).characters);
}

}  // namespace vorn::reference
