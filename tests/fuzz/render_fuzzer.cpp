// Fuzz target: PCL bytes into the renderer's interpreter, as they come from
// any file a spooler hands on, and the engine's listings of any text.
//
// The first byte chooses the input: bit 0 clear, the rest is raw PCL; set,
// the next two bytes choose listing options and the rest is a file the
// engine lists, whose job is the PCL. Bit 1 chooses A4 over Letter; the
// other bits seed the chunk sizes. Every run checks what must hold for any
// stream:
//  - fed in chunks of any sizes (one byte at a time among them), the
//    interpreter prints the same pages as fed the stream whole;
//  - the page index finds as many pages as the interpreter prints, and every
//    page found from its checkpoint and drawn alone from its start (as the
//    preview draws it) equals the page of the whole run;
//  - every page has the paper's size.
// A failed check aborts, so the fuzzer keeps the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/job/paper.h"
#include "render/page_content.h"
#include "render/page_index.h"
#include "render/pcl_interpreter.h"
#include "tests/fuzz/fuzz_settings.h"
#include "tests/reliability/engine_harness.h"

namespace {

using vorn::render::PageContent;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "renderer invariant broken: %s\n", what.c_str());
  std::abort();
}

class AllPages final : public vorn::render::PageSink {
 public:
  std::vector<PageContent> pages;
  void Page(const PageContent& page) override { pages.push_back(page); }
};

// Where two pages first differ, or "" when they are the same page.
std::string Difference(const PageContent& a, const PageContent& b) {
  if (a.widthPoints != b.widthPoints || a.heightPoints != b.heightPoints)
    return "size " + std::to_string(a.widthPoints) + "x" + std::to_string(a.heightPoints) +
           " against " + std::to_string(b.widthPoints) + "x" + std::to_string(b.heightPoints);
  if (a.fills.size() != b.fills.size()) return "count of fills";
  for (std::size_t i = 0; i < a.fills.size(); ++i) {
    const auto &f = a.fills[i], &g = b.fills[i];
    if (f.x != g.x || f.y != g.y || f.width != g.width || f.height != g.height || f.gray != g.gray)
      return "fill " + std::to_string(i);
  }
  if (a.fonts != b.fonts) return "fonts";
  if (a.runs.size() != b.runs.size()) return "count of text runs";
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    const auto &r = a.runs[i], &s = b.runs[i];
    if (r.font != s.font || r.baseline != s.baseline || r.first != s.first || r.count != s.count)
      return "text run " + std::to_string(i);
  }
  if (a.characters.size() != b.characters.size()) return "count of characters";
  for (std::size_t i = 0; i < a.characters.size(); ++i)
    if (a.characters[i].character != b.characters[i].character ||
        a.characters[i].x != b.characters[i].x)
      return "character " + std::to_string(i);
  return {};
}

void Compare(const std::vector<PageContent>& got, const std::vector<PageContent>& whole,
             const std::string& how) {
  if (got.size() != whole.size())
    Fail(how + ": " + std::to_string(got.size()) + " pages, fed whole " +
         std::to_string(whole.size()));
  for (std::size_t i = 0; i < got.size(); ++i)
    if (const std::string d = Difference(got[i], whole[i]); !d.empty())
      Fail(how + ": page " + std::to_string(i + 1) + " differs in its " + d);
}

// A small generator of chunk sizes, the same for the same seed.
class Chunks {
 public:
  explicit Chunks(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::size_t Next(std::size_t left) {
    state_ = state_ * 1103515245u + 12345u;
    const std::size_t limit = (state_ >> 16) % 4 == 0 ? 2 : 97;
    return std::min<std::size_t>(left, 1 + (state_ >> 8) % limit);
  }

 private:
  std::uint32_t state_;
};

std::vector<PageContent> Pages(const vorn::Paper& paper, const std::string& pcl,
                               std::uint32_t seed) {
  AllPages sink;
  vorn::render::PclInterpreter interpreter(paper, &sink);
  const auto* bytes = reinterpret_cast<const unsigned char*>(pcl.data());
  if (seed == 0) {
    interpreter.Feed(bytes, pcl.size());
  } else if (seed == 1) {
    for (std::size_t i = 0; i < pcl.size(); ++i) interpreter.Feed(bytes + i, 1);
  } else {
    Chunks chunks(seed);
    for (std::size_t at = 0; at < pcl.size();) {
      const std::size_t size = chunks.Next(pcl.size() - at);
      interpreter.Feed(bytes + at, size);
      at += size;
    }
  }
  interpreter.Finish();
  return std::move(sink.pages);
}

// Every page as the preview draws it: found from the checkpoint before it,
// with checkpoints close together and few of them, so that they thin out.
std::vector<PageContent> IndexedPages(const vorn::Paper& paper, const std::string& pcl,
                                      std::uint32_t seed) {
  vorn::render::PageIndexer indexer(paper, 1 + seed % 300, 2 + seed % 5);
  const auto* bytes = reinterpret_cast<const unsigned char*>(pcl.data());
  Chunks chunks(seed);
  for (std::size_t at = 0; at < pcl.size();) {
    const std::size_t size = chunks.Next(pcl.size() - at);
    indexer.Feed(bytes + at, size);
    at += size;
  }
  indexer.Finish();
  const auto read = [&pcl](std::uint64_t offset, unsigned char* data, std::size_t size) {
    if (offset >= pcl.size()) return std::size_t{0};
    const std::size_t count = std::min<std::size_t>(size, pcl.size() - offset);
    std::copy_n(pcl.data() + offset, count, data);
    return count;
  };
  std::vector<PageContent> pages;
  for (std::uint64_t page = 0; page < indexer.PagesBegun(); ++page) {
    const vorn::render::PageExtent extent =
        vorn::render::FindPage(paper, indexer.CheckpointBefore(page), page, read);
    if (extent.start.offset > extent.end || extent.end > pcl.size())
      Fail("page " + std::to_string(page + 1) + " found at bytes " +
           std::to_string(extent.start.offset) + " to " + std::to_string(extent.end));
    pages.push_back(
        vorn::render::RenderPage(paper, extent.start, bytes + extent.start.offset,
                                 static_cast<std::size_t>(extent.end - extent.start.offset),
                                 page + 1 == indexer.PagesBegun()));
  }
  return pages;
}

// The job the engine sends for a file, with options from two bytes (those
// the two programs can produce).
std::string Listing(const std::uint8_t* head, const std::string& file) {
  static vorn::reference::EngineHarness* harness = new vorn::reference::EngineHarness;
  const vorn::reference::Settings s = vorn::reference::SettingsFromBytes(head[0], head[1]);
  const vorn::reference::Moment moment = harness->Fix(2003, 3, 5, 14, 7);
  try {
    harness->List(file, s, "/src/listing.txt", moment);
  } catch (const std::exception& e) {
    Fail(std::string("the listing failed: ") + e.what());
  }
  std::string job;
  for (const std::string& write : harness->spooler.writes) job += write;
  return job;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool listed = data[0] & 1;
  static const vorn::Paper kLetter = *vorn::PaperByName("letter");
  static const vorn::Paper kA4 = *vorn::PaperByName("a4");
  const vorn::Paper& paper = data[0] & 2 ? kA4 : kLetter;
  const std::uint32_t seed = 2 + (data[0] >> 2);
  std::string pcl;
  if (listed) {
    std::uint8_t head[2] = {};
    for (std::size_t i = 1; i < 3 && i < size; ++i) head[i - 1] = data[i];
    const std::size_t used = std::min<std::size_t>(size, 3);
    pcl = Listing(head, std::string(reinterpret_cast<const char*>(data) + used, size - used));
  } else {
    pcl.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  }

  const std::vector<PageContent> whole = Pages(paper, pcl, 0);
  for (const PageContent& page : whole) {
    const bool portrait =
        page.widthPoints == paper.widthPoints && page.heightPoints == paper.heightPoints;
    const bool landscape =
        page.widthPoints == paper.heightPoints && page.heightPoints == paper.widthPoints;
    if (!portrait && !landscape)
      Fail("a page of " + std::to_string(page.widthPoints) + "x" +
           std::to_string(page.heightPoints) + " points");
  }
  // One byte at a time is slow on long streams; the engine's long listings
  // are fed in the generator's chunks only.
  if (pcl.size() <= 4096) Compare(Pages(paper, pcl, 1), whole, "fed a byte at a time");
  Compare(Pages(paper, pcl, seed), whole, "fed in chunks");
  Compare(IndexedPages(paper, pcl, seed), whole, "drawn from the page index");
  return 0;
}
