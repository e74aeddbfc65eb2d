// The first pass finds every page's start; each page drawn alone from its
// start is the page the whole stream gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/page_index.h"
#include "tests/render/render_rig.h"

namespace vorn::render {
namespace {

using testing::ListingBytes;
using testing::Pages;
using testing::PaperNamed;

void ExpectSamePage(const PageContent& a, const PageContent& b, std::size_t index) {
  SCOPED_TRACE("page " + std::to_string(index + 1));
  EXPECT_EQ(a.widthPoints, b.widthPoints);
  EXPECT_EQ(a.heightPoints, b.heightPoints);
  ASSERT_EQ(a.fills.size(), b.fills.size());
  for (std::size_t i = 0; i < a.fills.size(); ++i) {
    EXPECT_EQ(a.fills[i].x, b.fills[i].x);
    EXPECT_EQ(a.fills[i].y, b.fills[i].y);
    EXPECT_EQ(a.fills[i].width, b.fills[i].width);
    EXPECT_EQ(a.fills[i].height, b.fills[i].height);
  }
  EXPECT_EQ(a.fonts, b.fonts);
  ASSERT_EQ(a.runs.size(), b.runs.size());
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    EXPECT_EQ(a.runs[i].baseline, b.runs[i].baseline);
    EXPECT_EQ(a.runs[i].count, b.runs[i].count);
  }
  ASSERT_EQ(a.characters.size(), b.characters.size());
  for (std::size_t i = 0; i < a.characters.size(); ++i) {
    EXPECT_EQ(a.characters[i].character, b.characters[i].character);
    EXPECT_EQ(a.characters[i].x, b.characters[i].x);
  }
}

std::string LongText() {
  std::string text;
  for (int i = 1; i <= 300; ++i) {
    text += "line " + std::to_string(i);
    if (i % 7 == 0) text += std::string(300, 'w');  // wraps, some across a page end
    if (i % 97 == 0) text += "\f";
    text += "\r\n";
  }
  return text;
}

TEST(PageIndex, EachPageAloneIsThePageOfTheWholeStream) {
  ListingOptions window;
  window.Variant = ListingVariant::Window;  // sends the bars again at page ends
  ListingOptions landscape;
  landscape.Landscape = true;
  landscape.LinesPerInch = 6;
  const std::string streams[] = {
      ListingBytes(LongText(), window),
      ListingBytes(LongText(), landscape),
      // A page printed in the middle of a combined sequence, by a new
      // orientation, and one by a reset.
      "\x1b"
      "E\x1b&f1Y\x1b&f0X\x1b*c100a100V\x1b*c2P\x1b&f1X\x1b&f4Xa\r\nb\x1b&l1o8Dc\r\n\x1b"
      "Ed",
  };
  for (const std::string& stream : streams) {
    const Paper paper = PaperNamed("a4");
    const auto whole = Pages(stream, paper);
    ASSERT_GT(whole.size(), 2u);
    PageIndexer indexer(paper);
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
    for (std::size_t at = 0; at < stream.size(); at += 5)
      indexer.Feed(bytes + at, std::min<std::size_t>(5, stream.size() - at));
    // Until the end is known, the page after the last page break is open.
    EXPECT_EQ(indexer.Pages().size(), whole.size());
    indexer.Finish();
    const auto& starts = indexer.Pages();
    ASSERT_EQ(starts.size(), whole.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const bool last = i + 1 == starts.size();
      const std::uint64_t end = last ? stream.size() : starts[i + 1].offset;
      ExpectSamePage(RenderPage(paper, starts[i], bytes + starts[i].offset,
                                static_cast<std::size_t>(end - starts[i].offset), last),
                     whole[i], i);
    }
  }
}

TEST(PageIndex, AStreamEndingAtAPageBreakHasNoPageAfterIt) {
  const std::string stream =
      "a\x0c"
      "b\x0c";
  PageIndexer indexer(PaperNamed("letter"));
  indexer.Feed(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
  EXPECT_EQ(indexer.Pages().size(), 3u);
  EXPECT_FALSE(indexer.Finished());
  indexer.Finish();
  EXPECT_TRUE(indexer.Finished());
  ASSERT_EQ(indexer.Pages().size(), 2u);
  EXPECT_EQ(indexer.Pages()[1].offset, 2u);
}

TEST(PageIndex, ChunkingChangesNoPage) {
  const std::string stream = ListingBytes(LongText(), ListingOptions());
  const auto whole = Pages(stream, PaperNamed("letter"), stream.size());
  for (std::size_t chunk : {1, 7, 4096}) {
    const auto pages = Pages(stream, PaperNamed("letter"), chunk);
    ASSERT_EQ(pages.size(), whole.size()) << chunk;
    for (std::size_t i = 0; i < pages.size(); ++i) ExpectSamePage(pages[i], whole[i], i);
  }
}

}  // namespace
}  // namespace vorn::render
