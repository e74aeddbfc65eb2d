// A UTF-8 file listed with an encoding, as the page shows it: its accents,
// box lines and pictures where the symbol set has them, plain forms and "?"
// where it does not, each in its own column, in PC-8 and in Roman-8.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "tests/render/render_rig.h"

namespace vorn::render {
namespace {

using testing::LineText;
using testing::ListingBytes;
using testing::Pages;
using testing::PaperNamed;

constexpr double kLetterLeft = 18;
constexpr double kCompressedPitch = 72 / 16.66;

// The first line of the file as page 1 prints it (the header stands on the
// first baseline, then a blank line).
std::string FirstTextLine(const std::string& listing) {
  const auto pages = Pages(listing, PaperNamed("letter"));
  if (pages.empty()) return "(no page)";
  std::set<double> baselines;
  for (const TextRun& run : pages[0].runs) baselines.insert(run.baseline);
  if (baselines.size() < 2) return "(no text line)";
  return LineText(pages[0], *std::next(baselines.begin()), kLetterLeft, kCompressedPitch);
}

TEST(EncodedListing, PrintsTheCharactersTheSymbolSetHas) {
  const std::string text = "Grüße ─┼─ “zitiert” – ☺ ő €\n";
  struct Case {
    bool ibm;
    std::string line;
  };
  const Case cases[] = {
      {true, "      1: Grüße ─┼─ \"zitiert\" - ☺ o EUR"},
      {false, "      1: Grüße -+- \"zitiert\" - ? o EUR"},
  };
  for (const Case& c : cases) {
    ListingOptions options;
    options.IbmSymbolSet = c.ibm;
    options.Encoding = EncodingChoice{false, {TextEncoding::Kind::Utf8, {}}};
    EXPECT_EQ(FirstTextLine(ListingBytes(text, options)), c.line) << (c.ibm ? "PC-8" : "Roman-8");
  }
}

}  // namespace
}  // namespace vorn::render
