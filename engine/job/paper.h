// Paper sizes by name, and the system's paper as other Debian tools find it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A sheet, portrait: its size in points (1/72 inch), and whether it is a
// metric size, which sets where a PCL printer puts the logical page on it.
struct Paper {
  std::string name;
  double widthPoints = 0;
  double heightPoints = 0;
  bool metric = false;
  std::string keyword;  // its IPP media keyword, as a print server takes it

  bool operator==(const Paper&) const = default;
};

// True when each side of the paper is from 1 inch to 1.5 metres, the sizes
// printers take; others (and NaN, infinite sizes) are no paper at all.
bool PaperSizeInRange(const Paper& paper);

// Letter case does not matter. Takes libpaper's names (a4, letter, legal,
// executive, a3, a5, b5, ...) and IPP media keywords, whose last part gives
// the size (iso_a4_210x297mm, na_letter_8.5x11in, custom_x_100x150mm);
// none for a size out of range (PaperSizeInRange).
std::optional<Paper> PaperByName(std::string_view name);

// True when name is an IPP media keyword whose size is out of range.
bool PaperNameOutOfRange(std::string_view name);

// The common names PaperByName knows, as a list for a user.
std::vector<std::string_view> CommonPaperNames();

// The width of the paper's logical page in 300-per-inch dots, as HP's
// table lays it on the paper: the paper in whole dots, inset by 75 dots in
// portrait and 60 in landscape on inch-sized paper (Letter: 2400 and 3180),
// by 71 and 59 on metric paper (A4: 2338 and 3389).
std::int64_t LogicalPageWidthDots(const Paper& paper, bool landscape);
// The paper's length as oriented, in whole 300-per-inch dots.
std::int64_t PaperLengthDots(const Paper& paper, bool landscape);
// The logical page's inset from the paper's left edge, in dots.
std::int64_t LogicalPageInsetDots(const Paper& paper, bool landscape);

// The system's paper name in libpaper's order: the PAPERSIZE variable, the
// file the PAPERCONF variable names, else the system file (/etc/papersize);
// the first word of a file counts, "#" starts a comment. Empty when none
// of them names one.
std::string SystemPaperName();

// The system's paper; letter (libpaper's own default) when the system
// names none or a paper not known here.
Paper SystemPaper();

// The paper a listing is laid out on, wherever it goes: the one the user
// asked for, else the destination's default (a queue's default media),
// else the system's paper.
Paper ListingPaper(const std::optional<Paper>& requested,
                   const std::optional<Paper>& destinationDefault);

}  // namespace vorn
