#include "engine/listing/listing_options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/job/uprnraw.h"

namespace vorn {
namespace {

struct TableRow {
  std::int32_t columns, pageLengthHalfInches, barWidthHalfInches;
};

constexpr TableRow kCompressedPortrait{133, 20, 16};
// The fewest columns a row is narrowed to, whatever the paper: room for the
// line number, the continuation's indent and the header's page label.
constexpr std::int64_t kFewestColumns = 40;
constexpr TableRow kCompressedLandscape{176, 15, 21};
constexpr TableRow kFullPortrait{80, 20, 16};
constexpr TableRow kFullLandscape{105, 15, 21};

constexpr VariantConventions kWindowConventions{
    .selectsTypeface = true,
    .threeLineBarsAt6Lpi = false,
    .colorCommand = false,
    .resendsBars = true,
    .date = {.lead = "", .beforeTime = " at ", .twoDigitHour = false},
};

constexpr VariantConventions kConsoleConventions{
    .selectsTypeface = false,
    .threeLineBarsAt6Lpi = true,
    .colorCommand = true,
    .resendsBars = false,
    .date = {.lead = " ", .beforeTime = ",  at  ", .twoDigitHour = true},
};

void Send(const std::string& bytes) {
  UPrnRaw::WriteData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

const char* WindowFontCommand(const ListingOptions& o) {
  if (o.LinePrinterFont) {
    if (o.IbmSymbolSet)
      return o.Compressed ? "\x1b(10U\x1b(s0p16.67h8.5v0s0b0T" : "\x1b(10U\x1b(s0p10h8.5v0s0b0T";
    return o.Compressed ? "\x1b(8U\x1b(s0p16.67h8.5v0s0b0T" : "\x1b(8U\x1b(s0p10h8.5v0s0b0T";
  }
  if (o.IbmSymbolSet) return o.Compressed ? "\x1b(10U\x1b(s0p16.67H" : "\x1b(10U";
  return o.Compressed ? "\x1b(8U\x1b(s0p16.67H" : "\x1b(8U";
}

// The simplex/duplex command's value for each choice of sides.
const char* DuplexCommand(Sides sides) {
  switch (sides) {
    case Sides::kTwoSidedLongEdge:
      return "\x1b&l1S";
    case Sides::kTwoSidedShortEdge:
      return "\x1b&l2S";
    case Sides::kOneSided:
      break;
  }
  return "\x1b&l0S";
}

}  // namespace

const VariantConventions& ConventionsOf(ListingVariant variant) {
  return variant == ListingVariant::Window ? kWindowConventions : kConsoleConventions;
}

SymbolSet SymbolSetOf(const ListingOptions& options) {
  return options.IbmSymbolSet ? SymbolSet::Pc8 : SymbolSet::Roman8;
}

void FillLayoutFromTable(bool compressed, bool landscape, PageLayout& layout) {
  const TableRow& row = compressed ? (landscape ? kCompressedLandscape : kCompressedPortrait)
                                   : (landscape ? kFullLandscape : kFullPortrait);
  layout.Columns = row.columns;
  layout.PageLengthHalfInches = row.pageLengthHalfInches;
  layout.BarWidthHalfInches = row.barWidthHalfInches;
}

void FitLayoutToPaper(const Paper& paper, bool compressed, bool landscape, PageLayout& layout) {
  // The pitches the preamble selects: 16.67 and 10 characters per inch.
  const double dotsPerColumn = compressed ? 300 / 16.67 : 300 / 10.0;
  const auto width = static_cast<double>(LogicalPageWidthDots(paper, landscape));
  // Columns 0, 1, ... that start left of the edge.
  const auto fitting = static_cast<std::int64_t>(std::ceil(width / dotsPerColumn - 1e-9));
  // A first row and a portrait header print one column more than Columns
  // (the line number's column), so Columns stays one under what fits.
  const std::int64_t columns = std::max<std::int64_t>(fitting - 1, kFewestColumns);
  if (columns < layout.Columns) layout.Columns = static_cast<std::int32_t>(columns);
}

void DeriveLayout(ListingOptions& options, PageLayout& layout) {
  if (ConventionsOf(options.Variant).threeLineBarsAt6Lpi && options.LinesPerInch == 6 &&
      options.BarHeight != 1)
    options.BarHeight = 3;
  layout.LinePitch = 720 / options.LinesPerInch;
  layout.LinesPerPage = (layout.PageLengthHalfInches * options.LinesPerInch) / 2;
  layout.BarWidthDots = (layout.BarWidthHalfInches * 300) / 2;
}

void SendPreamble(const ListingOptions& options, const PageLayout& layout,
                  std::optional<Sides> sides) {
  Send(
      "\x1b"
      "E");
  // Right after the reset, before anything that lays out the page.
  if (sides) Send(DuplexCommand(*sides));
  if (options.Landscape) Send("\x1b&l1O");
  Send("\x1b&l" + std::to_string(options.LinesPerInch) + "D");
  // The text length of the listing's page: the printer's default is the page
  // less an inch, 10 inches only on Letter, and no form feed ever corrects it.
  Send("\x1b&l" + std::to_string(layout.LinesPerPage) + "F");
  if (ConventionsOf(options.Variant).selectsTypeface) {
    Send(WindowFontCommand(options));
    return;
  }
  if (options.IbmSymbolSet) Send("\x1b(10U");
  if (options.Compressed) Send("\x1b(s0p16.66H");
}

}  // namespace vorn
