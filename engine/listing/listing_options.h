// The settings of one listing, the page geometry derived from them, and the
// job preamble that sets the printer up for them.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/job/job_settings.h"
#include "engine/job/paper.h"
#include "engine/text/symbol_sets.h"
#include "engine/text/text_encoding.h"

namespace vorn {

// Whose output conventions the engine follows: the window program's or the
// console program's (VariantConventions says how they differ).
enum class ListingVariant { Window, Console };

// The date and time in a page header: [lead]Weekday, Month D, YYYY[beforeTime]
// H:MM AM, the hour with or without a leading zero.
struct DatePattern {
  const char* lead;
  const char* beforeTime;
  bool twoDigitHour;
};

// Every point where the two programs put different bytes on the wire for the
// same options, in one table read by the preamble, the bar macro, the header
// and the formatter.
struct VariantConventions {
  // The preamble always selects a symbol set and font (typeface and pitch
  // "16.67") in one command; else it sends the PC-8 set only when chosen and
  // the pitch "16.66" only when compressed, and never a typeface.
  bool selectsTypeface;
  // At 6 lines per inch, bars not one line high become three lines high.
  bool threeLineBarsAt6Lpi;
  // The bar macro carries the colour command when Color is set.
  bool colorCommand;
  // The bar macro is sent again at every page break inside a wrapped line
  // and at the end of the listing.
  bool resendsBars;
  DatePattern date;
};

const VariantConventions& ConventionsOf(ListingVariant variant);

struct ListingOptions {
  ListingVariant Variant = ListingVariant::Console;
  std::int32_t PrinterIndex = 0;
  bool Landscape = false;
  bool Compressed = true;
  std::int32_t LinesPerInch = 8;
  bool IbmSymbolSet = true;
  bool LinePrinterFont = false;
  std::int32_t BarHeight = 2;
  bool Color = false;
  // False: no bar macro at all, in none of its sendings.
  bool PrintBars = true;
  // The encoding the text is read in, each character printed as the symbol
  // set's code for it; none: the file's bytes as they are.
  std::optional<EncodingChoice> Encoding;
};

// The symbol set the listing selects: PC-8 with the IBM set, else the
// printer's usual default, Roman-8 (the console then sends no set at all).
SymbolSet SymbolSetOf(const ListingOptions& options);

struct PageLayout {
  std::int32_t Columns = 0;
  std::int32_t PageLengthHalfInches = 0;
  std::int32_t BarWidthHalfInches = 0;
  std::int32_t LinePitch = 0;
  std::int32_t LinesPerPage = 0;
  std::int32_t BarWidthDots = 0;
};

// Fills Columns, PageLengthHalfInches and BarWidthHalfInches from the layout
// table by pitch and orientation; the same table serves both programs.
void FillLayoutFromTable(bool compressed, bool landscape, PageLayout& layout);

// Narrows the layout to the paper the listing is printed on: a printer
// drops a character that starts at or past the logical page's right edge,
// so a row never holds more columns than start inside it at the pitch in
// use (Letter: 134 compressed, 80 full; A4: 130 and 78). The table's count
// stands where it fits, as on Letter in portrait and in every landscape.
void FitLayoutToPaper(const Paper& paper, bool compressed, bool landscape, PageLayout& layout);

// Completes the layout; the console variant first applies its bar-height
// rule, which changes the caller's options.
void DeriveLayout(ListingOptions& options, PageLayout& layout);

// Sends the preamble to the open raw spool job, one write per step. The
// layout must be derived: its LinesPerPage is the text length set. With
// sides the printer is told to print on one side or both (ESC & l # S);
// without, it prints as it is set up.
void SendPreamble(const ListingOptions& options, const PageLayout& layout,
                  std::optional<Sides> sides = std::nullopt);

}  // namespace vorn
