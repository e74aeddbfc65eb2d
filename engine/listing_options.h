// The settings of one listing, the page geometry derived from them, and the
// job preamble that sets the printer up for them.
#pragma once

#include <cstdint>

namespace vorn {

// Whose output conventions the engine follows: the window program's or the
// console program's. They differ in the preamble's font commands, the date
// pattern, the colour command and the extra sendings of the bar macro.
enum class ListingVariant { Window, Console };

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
};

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

// Completes the layout; the console variant first applies its bar-height
// rule, which changes the caller's options.
void DeriveLayout(ListingOptions& options, PageLayout& layout);

// Sends the preamble to the open raw spool job, one write per step. The
// layout must be derived: its LinesPerPage is the text length set.
void SendPreamble(const ListingOptions& options, const PageLayout& layout);

}  // namespace vorn
