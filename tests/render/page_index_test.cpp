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
  // Checkpoints every page, a few and one: each page is found from the one
  // before it, near or far.
  struct Spacing {
    std::uint64_t distance;
    std::size_t maxCheckpoints;
  };
  const Spacing spacings[] = {{1, 100000}, {4096, 4}, {std::uint64_t{1} << 40, 2}};
  for (const std::string& stream : streams)
    for (const Spacing& spacing : spacings) {
      SCOPED_TRACE("distance " + std::to_string(spacing.distance));
      const Paper paper = PaperNamed("a4");
      const auto whole = Pages(stream, paper);
      ASSERT_GT(whole.size(), 2u);
      PageIndexer indexer(paper, spacing.distance, spacing.maxCheckpoints);
      const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
      for (std::size_t at = 0; at < stream.size(); at += 5)
        indexer.Feed(bytes + at, std::min<std::size_t>(5, stream.size() - at));
      // Until the end is known, the page after the last page break is open.
      EXPECT_EQ(indexer.PagesBegun(), whole.size());
      indexer.Finish();
      ASSERT_EQ(indexer.PagesBegun(), whole.size());
      EXPECT_LE(indexer.Checkpoints(), spacing.maxCheckpoints);
      if (spacing.distance == 1) {
        EXPECT_EQ(indexer.Checkpoints(), whole.size());
      }
      const StreamReader read = [&](std::uint64_t offset, unsigned char* data, std::size_t size) {
        if (offset >= stream.size()) return std::size_t{0};
        const std::size_t count = std::min<std::size_t>(size, stream.size() - offset);
        std::copy_n(bytes + offset, count, data);
        return count;
      };
      for (std::size_t i = 0; i < whole.size(); ++i) {
        const PageExtent extent = FindPage(paper, indexer.CheckpointBefore(i), i, read);
        ASSERT_LE(extent.start.offset, extent.end);
        ExpectSamePage(RenderPage(paper, extent.start, bytes + extent.start.offset,
                                  static_cast<std::size_t>(extent.end - extent.start.offset),
                                  i + 1 == whole.size()),
                       whole[i], i);
      }
    }
}

TEST(PageIndex, AStreamEndingAtAPageBreakHasNoPageAfterIt) {
  const std::string stream =
      "a\x0c"
      "b\x0c";
  PageIndexer indexer(PaperNamed("letter"), 1);
  indexer.Feed(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
  EXPECT_EQ(indexer.PagesBegun(), 3u);
  EXPECT_FALSE(indexer.Finished());
  indexer.Finish();
  EXPECT_TRUE(indexer.Finished());
  ASSERT_EQ(indexer.PagesBegun(), 2u);
  EXPECT_EQ(indexer.Checkpoints(), 2u);
  EXPECT_EQ(indexer.CheckpointBefore(1).start.offset, 2u);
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

// A million blank pages (a mebibyte of form feeds) keep the index small:
// its checkpoints are bounded in number and each is small, so that even a
// gigabyte of listing indexes in a few megabytes.
TEST(PageIndex, AMillionPagesTakeABoundedIndex) {
  PageIndexer indexer(PaperNamed("letter"));
  const std::string formFeeds(1 << 16, '\x0c');
  for (int i = 0; i < 16; ++i)
    indexer.Feed(reinterpret_cast<const unsigned char*>(formFeeds.data()), formFeeds.size());
  indexer.Finish();
  EXPECT_EQ(indexer.PagesBegun(), std::uint64_t{1} << 20);
  ASSERT_GE(indexer.Checkpoints(), 2u);
  const std::size_t perCheckpoint = indexer.MemoryBytes() / indexer.Checkpoints();
  EXPECT_LT(perCheckpoint, 2048u);
  EXPECT_LT(indexer.MemoryBytes(), std::size_t{1} << 20);
  // The bound whatever the stream: every checkpoint taken, each as large.
  EXPECT_LT(PageIndexer::kDefaultMaxCheckpoints * perCheckpoint, std::size_t{100} << 20);
  // A page far from the start is still found from a checkpoint near it.
  const Checkpoint& near = indexer.CheckpointBefore(999'999);
  EXPECT_LE(999'999 - near.page, PageIndexer::kDefaultDistance);
}

}  // namespace
}  // namespace vorn::render
