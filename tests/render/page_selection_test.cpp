// A listing with a page range, as the renderer's page model lays it out, is
// exactly the chosen pages of the whole listing: the same text at the same
// places, the same line and page numbers, the same bars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/vorn_error.h"
#include "render/page_content.h"
#include "tests/render/render_rig.h"

namespace vorn::render::testing {
namespace {

// Same fills, fonts, runs and characters; a character's place may differ
// by rounding only (a column reached by one move or by many).
void ExpectSamePage(const PageContent& got, const PageContent& want) {
  EXPECT_EQ(got.widthPoints, want.widthPoints);
  EXPECT_EQ(got.heightPoints, want.heightPoints);
  ASSERT_EQ(got.fills.size(), want.fills.size());
  for (std::size_t i = 0; i < got.fills.size(); ++i) {
    EXPECT_NEAR(got.fills[i].x, want.fills[i].x, 1e-6);
    EXPECT_NEAR(got.fills[i].y, want.fills[i].y, 1e-6);
    EXPECT_NEAR(got.fills[i].width, want.fills[i].width, 1e-6);
    EXPECT_NEAR(got.fills[i].height, want.fills[i].height, 1e-6);
    EXPECT_EQ(got.fills[i].gray, want.fills[i].gray);
  }
  EXPECT_EQ(got.fonts, want.fonts);
  ASSERT_EQ(got.runs.size(), want.runs.size());
  for (std::size_t i = 0; i < got.runs.size(); ++i) {
    EXPECT_EQ(got.runs[i].font, want.runs[i].font);
    EXPECT_NEAR(got.runs[i].baseline, want.runs[i].baseline, 1e-6);
    EXPECT_EQ(got.runs[i].first, want.runs[i].first);
    EXPECT_EQ(got.runs[i].count, want.runs[i].count);
  }
  ASSERT_EQ(got.characters.size(), want.characters.size());
  for (std::size_t i = 0; i < got.characters.size(); ++i) {
    EXPECT_EQ(got.characters[i].character, want.characters[i].character) << "character " << i;
    EXPECT_NEAR(got.characters[i].x, want.characters[i].x, 1e-6) << "character " << i;
  }
}

// A text whose pages end in every way a listing's pages end: by the line
// count, inside a wrapped line, by form feeds alone on a line, after text
// and tabs, on a wrapped row and twice in a row; it ends with a form feed,
// so the page after it stays blank and is not printed.
std::string Text(int linesPerPage) {
  std::string text;
  const int firstPageRows = linesPerPage - 2;  // below the header and its blank line
  for (int line = 1; line <= 4 * linesPerPage; ++line) {
    if (line == firstPageRows)
      text += std::string(400, 'w');  // wraps from page 1 onto page 2
    else if (line == linesPerPage + 10)
      text += "\f";
    else if (line == linesPerPage + 20)
      text += "\tcode\tx\fafter";
    else if (line == 2 * linesPerPage)
      text += std::string(250, 'r') + "\fcontinued";
    else if (line == 2 * linesPerPage + 30)
      text += "\f\f";
    else
      text += "line " + std::to_string(line);
    text += "\n";
  }
  return text + "\f";
}

struct Layout {
  const char* name;
  bool landscape;
  bool compressed;
  int linesPerInch;
};

TEST(PageSelection, TheChosenPagesAreThoseOfTheWholeListing) {
  const Paper letter = PaperNamed("letter");
  for (const Layout& layout : {Layout{"compressed portrait", false, true, 8},
                               Layout{"full landscape at 6 lpi", true, false, 6}}) {
    SCOPED_TRACE(layout.name);
    ListingOptions options;
    options.Variant = ListingVariant::Console;
    options.Landscape = layout.landscape;
    options.Compressed = layout.compressed;
    options.LinesPerInch = layout.linesPerInch;
    PageLayout pageLayout;
    FillLayoutFromTable(options.Compressed, options.Landscape, pageLayout);
    ListingOptions derived = options;
    DeriveLayout(derived, pageLayout);
    const std::string text = Text(pageLayout.LinesPerPage);
    const std::vector<PageContent> whole = Pages(ListingBytes(text, options), letter);
    ASSERT_GE(whole.size(), 8u);
    const auto last = static_cast<int>(whole.size());
    const std::vector<std::string> ranges = {"1",
                                             "2",
                                             "2-3",
                                             "3-4",
                                             "5,7",
                                             "6-",
                                             "-2",
                                             std::to_string(last),
                                             "1," + std::to_string(last),
                                             std::to_string(last - 1) + "-99",
                                             "1-" + std::to_string(last)};
    for (const std::string& range : ranges) {
      SCOPED_TRACE("pages " + range);
      const std::optional<PageRanges> pages = PageRanges::Parse(range);
      ASSERT_TRUE(pages);
      const std::vector<PageContent> chosen =
          Pages(ListingBytes(text, options, {std::nullopt, std::nullopt, pages}), letter);
      std::vector<const PageContent*> expected;
      for (int page = 1; page <= last; ++page)
        if (pages->Contains(page)) expected.push_back(&whole[static_cast<std::size_t>(page - 1)]);
      ASSERT_EQ(chosen.size(), expected.size());
      for (std::size_t i = 0; i < chosen.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1) + " of the selection");
        ExpectSamePage(chosen[i], *expected[i]);
      }
    }
    // Past the last printed page (the blank page after the closing form
    // feed included) there is nothing to print, which is an error.
    for (const std::string& range : {std::to_string(last + 1), std::to_string(last + 1) + "-"}) {
      const std::optional<PageRanges> pages = PageRanges::Parse(range);
      try {
        ListingBytes(text, options, {std::nullopt, std::nullopt, pages});
        ADD_FAILURE() << range << " printed";
      } catch (const VornError& error) {
        EXPECT_EQ(std::string(error.what()), "No page of the listing is in the page range " +
                                                 range + ": it has " + std::to_string(last) +
                                                 " pages");
      }
    }
  }
}

}  // namespace
}  // namespace vorn::render::testing
