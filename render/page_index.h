// Pages of a long listing without drawing them all: a first pass counts the
// pages and keeps the interpreter's state at some of their starts
// (checkpoints); any page is then found by reading on from the checkpoint
// before it, and drawn alone from its start.
//
// The checkpoints lie at least a distance of bytes apart, and there are
// never more than a fixed number of them: when they are all taken, every
// second one goes and the distance doubles. So the index's memory is
// bounded whatever the stream (a million blank pages, a gigabyte of
// listing), and finding a page reads at most that distance of bytes more
// than the page's own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/job/paper.h"
#include "render/page_content.h"
#include "render/pcl_interpreter.h"

namespace vorn::render {

// Where a page's bytes begin in the PCL stream, and the interpreter's state
// there.
struct PageStart {
  std::uint64_t offset = 0;
  PclInterpreter::Snapshot state;
};

struct Checkpoint {
  std::uint64_t page = 0;  // 0-based
  PageStart start;
};

// The first pass: lays nothing out, only follows the cursor.
class PageIndexer {
 public:
  static constexpr std::uint64_t kDefaultDistance = 256 * 1024;
  static constexpr std::size_t kDefaultMaxCheckpoints = 8192;

  explicit PageIndexer(const Paper& paper, std::uint64_t distance = kDefaultDistance,
                       std::size_t maxCheckpoints = kDefaultMaxCheckpoints);
  PageIndexer(const PageIndexer&) = delete;
  PageIndexer& operator=(const PageIndexer&) = delete;

  void Feed(const unsigned char* data, std::size_t size);
  // The end of the stream: from now on PagesBegun() is exactly the count of
  // pages a printer prints.
  void Finish();

  // Every page begun so far; before Finish the last one may still come to
  // nothing (a stream ending right after a page break prints no more).
  std::uint64_t PagesBegun() const { return pagesBegun_; }
  bool Finished() const { return finished_; }

  // The last checkpoint at or before page, which must have begun.
  const Checkpoint& CheckpointBefore(std::uint64_t page) const;
  std::size_t Checkpoints() const { return checkpoints_.size(); }
  // The bytes the index holds, its checkpoints with what they point to.
  std::size_t MemoryBytes() const;

 private:
  void PageBegun();

  PclInterpreter interpreter_;
  std::vector<Checkpoint> checkpoints_;
  std::uint64_t distance_;
  const std::size_t maxCheckpoints_;
  std::uint64_t pagesBegun_ = 1;
  bool finished_ = false;
};

// Reads bytes of the stream: up to size at offset, answering how many (0
// at the stream's end as far as it is known).
using StreamReader =
    std::function<std::size_t(std::uint64_t offset, unsigned char* data, std::size_t size)>;

// Where page begins and ends (the next page's start, or the stream's end),
// read on from the checkpoint before it.
struct PageExtent {
  PageStart start;
  std::uint64_t end = 0;
};
PageExtent FindPage(const Paper& paper, const Checkpoint& checkpoint, std::uint64_t page,
                    const StreamReader& read);

// Draws the page that begins at start, fed the stream's bytes from its
// offset on: up to the next page's offset, or to the stream's end (then
// lastPage is true).
PageContent RenderPage(const Paper& paper, const PageStart& start, const unsigned char* data,
                       std::size_t size, bool lastPage);

}  // namespace vorn::render
