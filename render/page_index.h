// Pages of a long listing without drawing them all: a first pass finds
// where each page begins, and any page is then drawn alone from there.
#pragma once

#include <cstdint>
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

// The first pass: lays nothing out, only follows the cursor.
class PageIndexer {
 public:
  explicit PageIndexer(const Paper& paper);
  PageIndexer(const PageIndexer&) = delete;
  PageIndexer& operator=(const PageIndexer&) = delete;

  void Feed(const unsigned char* data, std::size_t size);
  // The end of the stream: from now on Pages() holds exactly the pages a
  // printer prints.
  void Finish();

  // Every page begun so far; before Finish the last one may still come to
  // nothing (a stream ending right after a page break prints no more).
  const std::vector<PageStart>& Pages() const { return pages_; }
  bool Finished() const { return finished_; }

 private:
  PclInterpreter interpreter_;
  std::vector<PageStart> pages_;
  bool finished_ = false;
};

// Draws the page that begins at start, fed the stream's bytes from its
// offset on: up to the next page's offset, or to the stream's end (then
// lastPage is true).
PageContent RenderPage(const Paper& paper, const PageStart& start, const unsigned char* data,
                       std::size_t size, bool lastPage);

}  // namespace vorn::render
