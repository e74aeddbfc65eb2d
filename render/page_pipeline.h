// Pages made into compressed content streams on worker threads, while the
// thread that feeds them goes on laying out the next pages. At most a few
// pages per worker are in flight (so memory stays flat however long the
// document is), and the finished pages come back in their order, on the
// feeding thread, where the document is written.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/page_content.h"
#include "render/pdf_fonts.h"

namespace vorn::render {

class PagePipeline {
 public:
  // One page's work: the page and its glyphs, filled in by the feeder.
  struct Job {
    PageContent page;
    std::vector<PdfGlyph> glyphs;
    int fills = -1;  // the document's set of fills the page shows; -1: its own
  };
  // Takes each finished page's compressed stream, in page order, on the
  // feeding thread; what it raises passes on to the feeder.
  using Emit = std::function<void(const Job& job, const std::string& stream)>;

  // workers: 0 for one per processor the process may run on.
  PagePipeline(int level, Emit emit, unsigned workers = 0);
  ~PagePipeline();
  PagePipeline(const PagePipeline&) = delete;
  PagePipeline& operator=(const PagePipeline&) = delete;

  // The job to fill for the next page; waits for room, emitting the pages
  // that are done.
  Job& Next();
  // Hands the job that Next gave to the workers, and emits what is done.
  void Submit();
  // Waits for and emits every page handed over.
  void Drain();

 private:
  struct Slot {
    Job job;
    std::string stream;
    std::exception_ptr error;
    bool done = false;
  };
  void Work();
  void Stop();
  // Emits the oldest page when it is done (or, with wait, once it is).
  bool EmitOldest(bool wait);

  const int level_;
  Emit emit_;
  std::vector<Slot> slots_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_, finished_;
  // Pages handed over, taken by a worker, and emitted.
  std::uint64_t submitted_ = 0, taken_ = 0, emitted_ = 0;
  bool stopping_ = false;
};

}  // namespace vorn::render
