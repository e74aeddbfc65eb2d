// The bar overlay macro: its frame, the bar positions and the colour command.
#include <gtest/gtest.h>

#include "engine/job/uprnraw.h"
#include "engine/listing/bar_macro.h"
#include "tests/support/recording_spooler.h"

namespace vorn {
namespace {

using testing::RecordingSpooler;

std::vector<std::string> MacroWrites(ListingOptions options, bool compressed = true) {
  PageLayout layout;
  FillLayoutFromTable(compressed, options.Landscape, layout);
  DeriveLayout(options, layout);
  RecordingSpooler spooler;
  UPrnRaw::StartJob(spooler, "P", "D");
  ShadeIt(options, layout);
  UPrnRaw::EndJob();
  return spooler.writes;
}

// The v of every "move to v" command, in order.
std::vector<int> BarPositions(const std::vector<std::string>& writes) {
  std::vector<int> positions;
  for (const auto& w : writes)
    if (w.starts_with("\x1b&a") && w.ends_with("V")) positions.push_back(std::stoi(w.substr(3)));
  return positions;
}

std::vector<int> Every(int step, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(i * step);
  return v;
}

TEST(BarMacroTest, PortraitDefaultIsTheWholeByteSequence) {
  ListingOptions options;
  auto writes = MacroWrites(options);
  ASSERT_EQ(writes.size(), 3u + 20 * 5 + 3);
  EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 8),
            (std::vector<std::string>{"\x1b&f1Y", "\x1b&f0X", "\x1b&f0S", "\x1b&a0V", "\x1b*c2400A",
                                      "\x1b*c180V", "\x1b*c10G", "\x1b*c2P"}));
  EXPECT_EQ(std::vector<std::string>(writes.end() - 8, writes.end()),
            (std::vector<std::string>{"\x1b&a6840V", "\x1b*c2400A", "\x1b*c180V", "\x1b*c10G",
                                      "\x1b*c2P", "\x1b&f1S", "\x1b&f1X", "\x1b&f4X"}));
}

TEST(BarMacroTest, BarPositionsForEachLayout) {
  struct Case {
    ListingVariant variant;
    bool landscape;
    int lpi, barHeight;
    std::vector<int> positions;
    const char* height;
    const char* width;
  };
  const Case cases[] = {
      {ListingVariant::Console, false, 8, 2, Every(360, 20), "\x1b*c180V", "\x1b*c2400A"},
      {ListingVariant::Window, true, 8, 2, Every(360, 15), "\x1b*c180V", "\x1b*c3150A"},
      // The console rule turns bar height 2 into 3 at 6 lines per inch.
      {ListingVariant::Console, false, 6, 2, Every(720, 10), "\x1b*c360V", "\x1b*c2400A"},
      {ListingVariant::Console, false, 8, 1, Every(180, 40), "\x1b*c90V", "\x1b*c2400A"},
      {ListingVariant::Window, true, 6, 6, {0, 1440, 2880, 4320}, "\x1b*c720V", "\x1b*c3150A"},
      // A bar as tall as the text area: only the bar at 0.
      {ListingVariant::Window, true, 8, 60, {0}, "\x1b*c5400V", "\x1b*c3150A"},
  };
  for (const auto& c : cases) {
    ListingOptions options;
    options.Variant = c.variant;
    options.Landscape = c.landscape;
    options.LinesPerInch = c.lpi;
    options.BarHeight = c.barHeight;
    auto writes = MacroWrites(options);
    EXPECT_EQ(BarPositions(writes), c.positions) << c.lpi << "/" << c.barHeight;
    EXPECT_EQ(writes[5], c.height);
    EXPECT_EQ(writes[4], c.width);
  }
}

TEST(BarMacroTest, ColourCommandOnlyInTheConsoleVariant) {
  struct Case {
    ListingVariant variant;
    bool color;
    const char* afterPush;
  };
  const Case cases[] = {
      {ListingVariant::Console, true, "\x1b*v10S"},
      {ListingVariant::Console, false, "\x1b&a0V"},
      {ListingVariant::Window, true, "\x1b&a0V"},
  };
  for (const auto& c : cases) {
    ListingOptions options;
    options.Variant = c.variant;
    options.Color = c.color;
    auto writes = MacroWrites(options);
    EXPECT_EQ(writes[3], c.afterPush);
    EXPECT_EQ(writes.size(), 106u + (std::string(c.afterPush) == "\x1b*v10S" ? 1 : 0));
  }
}

}  // namespace
}  // namespace vorn
