#include "driver/listing_settings.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/text/text_encoding.h"

namespace vorn {
namespace {

constexpr std::array<const char*, 2> kPitches{"compressed", "full"};
constexpr std::array<const char*, 2> kLinesPerInch{"8", "6"};
constexpr std::array<const char*, 3> kBars{"two-lines", "one-line", "none"};
constexpr std::array<const char*, 2> kSymbolSets{"pc-8", "roman-8"};
constexpr std::array<const char*, 2> kTypefaces{"default", "line-printer"};
constexpr std::array<const char*, 5> kEncodings{"bytes", "utf-8", "latin1", "cp1252", "auto"};

// The defaults are the console program's: compressed, 8 lines per inch,
// bars two lines high, PC-8, the file's bytes as they are.
constexpr std::array<ListingSetting, 6> kSettings{{
    {"listing-pitch", "compressed", kPitches},
    {"listing-lines-per-inch", "8", kLinesPerInch, true},
    {"listing-bars", "two-lines", kBars},
    {"listing-symbol-set", "pc-8", kSymbolSets},
    {"listing-typeface", "default", kTypefaces},
    {"listing-text-encoding", "bytes", kEncodings},
}};

// Letter first: the default of a printer that is not told otherwise.
constexpr std::array<PclPaper, 10> kPapers{{
    {"na_letter_8.5x11in", 2, 21590, 27940},
    {"na_legal_8.5x14in", 3, 21590, 35560},
    {"na_executive_7.25x10.5in", 1, 18415, 26670},
    {"iso_a4_210x297mm", 26, 21000, 29700},
    {"iso_a5_148x210mm", 25, 14800, 21000},
    {"jis_b5_182x257mm", 45, 18200, 25700},
    {"na_number-10_4.125x9.5in", 81, 10478, 24130},
    {"na_monarch_3.875x7.5in", 80, 9843, 19050},
    {"iso_dl_110x220mm", 90, 11000, 22000},
    {"iso_c5_162x229mm", 91, 16200, 22900},
}};

bool Takes(const ListingSetting& setting, std::string_view value) {
  for (const char* v : setting.values)
    if (value == v) return true;
  return false;
}

}  // namespace

std::span<const ListingSetting> ListingSettings() { return kSettings; }

bool ApplyListingSetting(ListingOptions& options, std::string_view name, std::string_view value) {
  const ListingSetting* setting = nullptr;
  for (const ListingSetting& s : kSettings)
    if (name == s.name) setting = &s;
  if (setting == nullptr || !Takes(*setting, value)) return false;
  if (name == "listing-pitch") {
    options.Compressed = value == "compressed";
  } else if (name == "listing-lines-per-inch") {
    std::from_chars(value.data(), value.data() + value.size(), options.LinesPerInch);
  } else if (name == "listing-bars") {
    options.PrintBars = value != "none";
    options.BarHeight = value == "one-line" ? 1 : 2;
  } else if (name == "listing-symbol-set") {
    options.IbmSymbolSet = value == "pc-8";
  } else if (name == "listing-typeface") {
    // Only the window program's conventions select a typeface.
    options.LinePrinterFont = value == "line-printer";
    options.Variant = options.LinePrinterFont ? ListingVariant::Window : ListingVariant::Console;
  } else if (name == "listing-text-encoding") {
    if (value == "bytes")
      options.Encoding.reset();
    else
      options.Encoding = FindEncodingName(value);
  }
  return true;
}

std::span<const PclPaper> PclPapers() { return kPapers; }

std::optional<PclPaper> FindPclPaper(std::string_view pwgName) {
  for (const PclPaper& paper : kPapers)
    if (pwgName == paper.pwgName) return paper;
  return std::nullopt;
}

}  // namespace vorn
