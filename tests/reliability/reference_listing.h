// A second, deliberately plain account of what a listing looks like on the
// wire, written without any of the engine's code. Tests compare the engine's
// writes with it; where the two disagree, one of them is wrong.
//
// It is slow on purpose: strings are built by inserting into copies, bars are
// found by testing every position, and nothing is cached.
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
};

// The moment the header shows; weekday 0 is Sunday, month 1 is January.
struct Moment {
  int year = 2003, month = 3, day = 5, weekday = 3, hour = 14, minute = 7;
};

// Every write of the job, in order, from the reset command to the last byte.
std::vector<std::string> ExpectedWrites(const std::string& input, const Settings& settings,
                                        const std::string& path, const Moment& moment);

// The pieces, for tests that look at one of them.
std::string ShortenedPath(const std::string& path);
std::string DateText(bool window, const Moment& moment);

}  // namespace vorn::reference
