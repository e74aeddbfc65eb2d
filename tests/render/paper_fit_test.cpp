// Every character on the page: a listing laid out for its paper loses
// nothing at the right edge, on Letter and A4, in every layout, and its
// page label stands whole. What the paper's printer prints is compared with
// what a wider paper (A3, wider than both in either orientation) prints of
// the same bytes, where nothing can be lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/job/paper.h"
#include "engine/listing/listing_options.h"
#include "tests/render/render_rig.h"

namespace vorn::render {
namespace {

using testing::ListingBytesFor;
using testing::Pages;
using testing::PaperNamed;

// Lines of distinct runs, 1 to 300 characters long, so that rows break at
// every column a layout may end at.
std::string LongLines() {
  std::string text;
  for (int length = 1; length <= 300; length += 7) {
    for (int i = 0; i < length; ++i) text += static_cast<char>('!' + (length + i) % 94);
    text += "\r\n";
  }
  return text;
}

TEST(PaperFit, NoCharacterIsLostAtTheRightEdge) {
  const std::string text = LongLines();
  const Paper wide = PaperNamed("a3");
  for (const char* paperName : {"letter", "a4"}) {
    const Paper paper = PaperNamed(paperName);
    for (bool compressed : {true, false}) {
      for (bool landscape : {false, true}) {
        for (int lpi : {8, 6}) {
          SCOPED_TRACE(std::string(paperName) + (compressed ? " compressed" : " full") +
                       (landscape ? " landscape " : " portrait ") + std::to_string(lpi) + " lpi");
          ListingOptions options;
          options.Compressed = compressed;
          options.Landscape = landscape;
          options.LinesPerInch = lpi;
          const std::string bytes = ListingBytesFor(text, options, paper);
          const std::vector<PageContent> printed = Pages(bytes, paper);
          const std::vector<PageContent> whole = Pages(bytes, wide);
          ASSERT_EQ(printed.size(), whole.size());
          for (std::size_t p = 0; p < printed.size(); ++p) {
            EXPECT_EQ(printed[p].characters.size(), whole[p].characters.size()) << "page " << p + 1;
            // The header's last characters are the label, whole.
            std::u32string header;
            const PageContent& page = printed[p];
            for (const TextRun& run : page.runs) {
              if (run.baseline != page.runs.front().baseline) continue;
              for (std::uint32_t i = 0; i < run.count; ++i)
                header += page.characters[run.first + i].character;
            }
            const std::string label = "Page" + std::to_string(p + 1);
            const std::u32string wanted(label.begin(), label.end());
            EXPECT_TRUE(header.ends_with(wanted)) << "page " << p + 1;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn::render
