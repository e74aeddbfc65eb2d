// A second, deliberately plain account of what a listing looks like on the
// wire, written without any of the engine's code. Tests compare the engine's
// writes with it; where the two disagree, one of them is wrong.
//
// It is slow on purpose: strings are built by inserting into copies, bars are
// found by testing every position, characters are looked up by searching
// whole tables, and nothing is cached.
//
// For text read in an encoding it decodes and maps characters itself; the
// facts it maps by are the engine's data tables (which character each code
// of a symbol set prints, canonical decompositions and compositions, the
// combining marks, the plain forms), read as data: written out here again
// they would only be copies of the same facts.
#pragma once

#include <string>
#include <vector>

namespace vorn::reference {

struct Settings {
  bool window = false;  // the window program's conventions, else the console's
  bool landscape = false;
  bool compressed = true;
  int linesPerInch = 8;
  bool ibmSymbolSet = true;
  bool linePrinterFont = false;
  int barHeight = 2;
  bool color = false;
  bool printBars = true;
  // How the text is read: its bytes as they are, or as characters in UTF-8
  // or Latin-1, each printed as the symbol set's code for it; Automatic is
  // UTF-8 when the whole input is UTF-8, else the bytes.
  enum class Encoding { Bytes, Utf8, Latin1, Automatic };
  Encoding encoding = Encoding::Bytes;
  // The paper the listing is laid out for, as the width of its logical
  // page in 300-per-inch dots, in portrait and in landscape; 0: the layout
  // table's columns as they stand, as the formatter takes a layout.
  int portraitWidthDots = 0, landscapeWidthDots = 0;
  // The character set of the locale, which file names are written in: an
  // ASCII one (C, POSIX), UTF-8, or Latin-1.
  enum class Names { Ascii, Utf8, Latin1 };
  Names names = Names::Ascii;
};

// The logical page widths of Letter and A4 (HP's table).
inline constexpr int kLetterWidthDots[2] = {2400, 3180};
inline constexpr int kA4WidthDots[2] = {2338, 3389};

// The moment the header shows; weekday 0 is Sunday, month 1 is January.
struct Moment {
  int year = 2003, month = 3, day = 5, weekday = 3, hour = 14, minute = 7;
  // The locale's names of the weekday and the month as the symbol set's
  // codes; empty: English.
  std::string weekdayName = {}, monthName = {};
};

// Every write of the job, in order, from the reset command to the last byte.
std::vector<std::string> ExpectedWrites(const std::string& input, const Settings& settings,
                                        const std::string& path, const Moment& moment);

// One character of the text as the printer gets it: its code, and whether
// it goes out as transparent print data.
struct PrintedCharacter {
  char code;
  bool transparent;
};

struct PrintedText {
  std::vector<PrintedCharacter> characters;
  long long unprintable = 0;  // characters printed as "?"
};

// The text up to its end (the first byte 26, or the character 26 in an
// encoding) as it prints.
PrintedText TextAsPrinted(const std::string& input, const Settings& settings);

// The pieces, for tests that look at one of them.
std::string ShortenedPath(const std::string& path);
std::string DateText(bool window, const Moment& moment);

}  // namespace vorn::reference
