// Layout table, derived layout and the preamble of both variants.
#include <gtest/gtest.h>

#include "engine/job/uprnraw.h"
#include "engine/listing/listing_options.h"
#include "tests/support/recording_spooler.h"

namespace vorn {
namespace {

using testing::RecordingSpooler;

TEST(LayoutTest, TableAndDerivedValues) {
  struct Case {
    bool compressed, landscape;
    int lpi;
    PageLayout expected;
  };
  const Case cases[] = {
      {true, false, 8, {133, 20, 16, 90, 80, 2400}}, {true, false, 6, {133, 20, 16, 120, 60, 2400}},
      {true, true, 8, {176, 15, 21, 90, 60, 3150}},  {true, true, 6, {176, 15, 21, 120, 45, 3150}},
      {false, false, 8, {80, 20, 16, 90, 80, 2400}}, {false, true, 6, {105, 15, 21, 120, 45, 3150}},
  };
  for (const auto& c : cases) {
    for (auto variant : {ListingVariant::Window, ListingVariant::Console}) {
      ListingOptions options;
      options.Variant = variant;
      options.Compressed = c.compressed;
      options.Landscape = c.landscape;
      options.LinesPerInch = c.lpi;
      PageLayout layout;
      FillLayoutFromTable(c.compressed, c.landscape, layout);
      DeriveLayout(options, layout);
      EXPECT_EQ(layout.Columns, c.expected.Columns);
      EXPECT_EQ(layout.PageLengthHalfInches, c.expected.PageLengthHalfInches);
      EXPECT_EQ(layout.BarWidthHalfInches, c.expected.BarWidthHalfInches);
      EXPECT_EQ(layout.LinePitch, c.expected.LinePitch);
      EXPECT_EQ(layout.LinesPerPage, c.expected.LinesPerPage);
      EXPECT_EQ(layout.BarWidthDots, c.expected.BarWidthDots);
    }
  }
}

TEST(LayoutTest, BarHeightRuleOnlyForConsoleAtSixLines) {
  struct Case {
    ListingVariant variant;
    int lpi, barHeight, expected;
  };
  const Case cases[] = {
      {ListingVariant::Console, 6, 2, 3}, {ListingVariant::Console, 6, 1, 1},
      {ListingVariant::Console, 8, 2, 2}, {ListingVariant::Console, 8, 1, 1},
      {ListingVariant::Window, 6, 6, 6},  {ListingVariant::Window, 6, 2, 2},
  };
  for (const auto& c : cases) {
    ListingOptions options;
    options.Variant = c.variant;
    options.LinesPerInch = c.lpi;
    options.BarHeight = c.barHeight;
    PageLayout layout;
    FillLayoutFromTable(true, false, layout);
    DeriveLayout(options, layout);
    EXPECT_EQ(options.BarHeight, c.expected) << c.lpi << " " << c.barHeight;
  }
}

std::vector<std::string> PreambleWrites(ListingOptions options) {
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  DeriveLayout(options, layout);
  RecordingSpooler spooler;
  UPrnRaw::StartJob(spooler, "P", "D");
  SendPreamble(options, layout);
  UPrnRaw::EndJob();
  return spooler.writes;
}

TEST(PreambleTest, WindowFontCommands) {
  struct Case {
    bool linePrinter, ibm, compressed;
    const char* font;
  };
  const Case cases[] = {
      {true, false, true, "\x1b(8U\x1b(s0p16.67h8.5v0s0b0T"},
      {true, false, false, "\x1b(8U\x1b(s0p10h8.5v0s0b0T"},
      {true, true, true, "\x1b(10U\x1b(s0p16.67h8.5v0s0b0T"},
      {true, true, false, "\x1b(10U\x1b(s0p10h8.5v0s0b0T"},
      {false, false, true, "\x1b(8U\x1b(s0p16.67H"},
      {false, false, false, "\x1b(8U"},
      {false, true, true, "\x1b(10U\x1b(s0p16.67H"},
      {false, true, false, "\x1b(10U"},
  };
  for (const auto& c : cases) {
    ListingOptions options;
    options.Variant = ListingVariant::Window;
    options.LinePrinterFont = c.linePrinter;
    options.IbmSymbolSet = c.ibm;
    options.Compressed = c.compressed;
    EXPECT_EQ(PreambleWrites(options), (std::vector<std::string>{"\x1b"
                                                                 "E",
                                                                 "\x1b&l8D", "\x1b&l80F", c.font}));
  }
}

TEST(PreambleTest, StepsOfBothVariants) {
  struct Case {
    ListingVariant variant;
    bool landscape, compressed, ibm;
    int lpi;
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {ListingVariant::Console,
       false,
       false,
       false,
       8,
       {"\x1b"
        "E",
        "\x1b&l8D", "\x1b&l80F"}},
      {ListingVariant::Console,
       false,
       true,
       true,
       8,
       {"\x1b"
        "E",
        "\x1b&l8D", "\x1b&l80F", "\x1b(10U", "\x1b(s0p16.66H"}},
      {ListingVariant::Console,
       false,
       true,
       true,
       6,
       {"\x1b"
        "E",
        "\x1b&l6D", "\x1b&l60F", "\x1b(10U", "\x1b(s0p16.66H"}},
      {ListingVariant::Console,
       true,
       true,
       false,
       6,
       {"\x1b"
        "E",
        "\x1b&l1O", "\x1b&l6D", "\x1b&l45F", "\x1b(s0p16.66H"}},
      {ListingVariant::Console,
       true,
       false,
       true,
       8,
       {"\x1b"
        "E",
        "\x1b&l1O", "\x1b&l8D", "\x1b&l60F", "\x1b(10U"}},
      {ListingVariant::Window,
       true,
       true,
       true,
       6,
       {"\x1b"
        "E",
        "\x1b&l1O", "\x1b&l6D", "\x1b&l45F", "\x1b(10U\x1b(s0p16.67H"}},
      {ListingVariant::Window,
       true,
       false,
       false,
       8,
       {"\x1b"
        "E",
        "\x1b&l1O", "\x1b&l8D", "\x1b&l60F", "\x1b(8U"}},
  };
  for (const auto& c : cases) {
    ListingOptions options;
    options.Variant = c.variant;
    options.Landscape = c.landscape;
    options.Compressed = c.compressed;
    options.IbmSymbolSet = c.ibm;
    options.LinesPerInch = c.lpi;
    EXPECT_EQ(PreambleWrites(options), c.writes);
  }
}

TEST(PreambleTest, BytesOfTheShortestPreamble) {
  // Console variant, printer's symbol set, full pitch, portrait, 8 lines per
  // inch, in hexadecimal: reset, line spacing, text length.
  ListingOptions options;
  options.Variant = ListingVariant::Console;
  options.IbmSymbolSet = false;
  options.Compressed = false;
  EXPECT_EQ(PreambleWrites(options), (std::vector<std::string>{"\x1b\x45", "\x1b\x26\x6c\x38\x44",
                                                               "\x1b\x26\x6c\x38\x30\x46"}));
}

}  // namespace
}  // namespace vorn
