#include "render/page_pipeline.h"

#include <sched.h>

#include <algorithm>

#include "engine/base/signal_blocked_thread.h"
#include "render/pdf_deflate.h"
#include "render/pdf_page_stream.h"

namespace vorn::render {
namespace {

constexpr unsigned kMostWorkers = 16;
// Pages in flight beyond one per worker: enough that no worker waits for
// the feeder's next page while the oldest one is written, few enough that
// pages leave soon after they are made.
constexpr unsigned kPagesAhead = 2;

unsigned Processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

PagePipeline::PagePipeline(int level, Emit emit, unsigned workers)
    : level_(level), emit_(std::move(emit)) {
  if (workers == 0) workers = std::min(Processors(), kMostWorkers);
  slots_.resize(workers + kPagesAhead);
  try {
    for (unsigned i = 0; i < workers; ++i)
      workers_.push_back(StartSignalBlockedThread("vorn-pdf-pages", [this] { Work(); }));
  } catch (...) {
    Stop();
    throw;
  }
}

PagePipeline::~PagePipeline() { Stop(); }

void PagePipeline::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void PagePipeline::Work() {
  Deflater deflater(level_);
  std::string content;
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || taken_ < submitted_; });
    if (stopping_) return;
    Slot& slot = slots_[taken_++ % slots_.size()];
    lock.unlock();
    try {
      WritePageStream(slot.job.page, slot.job.glyphs, slot.job.fills, content);
      deflater.Compress(content, slot.stream);
    } catch (...) {
      slot.error = std::current_exception();
    }
    lock.lock();
    slot.done = true;
    finished_.notify_all();
  }
}

bool PagePipeline::EmitOldest(bool wait) {
  Slot& slot = slots_[emitted_ % slots_.size()];
  {
    std::unique_lock lock(mutex_);
    if (emitted_ == submitted_) return false;
    if (wait)
      finished_.wait(lock, [&] { return slot.done; });
    else if (!slot.done)
      return false;
  }
  // The slot is the feeder's again: no worker touches a done page.
  if (slot.error) std::rethrow_exception(slot.error);
  emit_(slot.job, slot.stream);
  std::lock_guard lock(mutex_);
  slot.done = false;
  ++emitted_;
  return true;
}

PagePipeline::Job& PagePipeline::Next() {
  if (submitted_ - emitted_ == slots_.size()) EmitOldest(true);
  return slots_[submitted_ % slots_.size()].job;
}

void PagePipeline::Submit() {
  {
    std::lock_guard lock(mutex_);
    ++submitted_;
  }
  work_.notify_one();
  while (EmitOldest(false)) {
  }
}

void PagePipeline::Drain() {
  while (EmitOldest(true)) {
  }
}

}  // namespace vorn::render
