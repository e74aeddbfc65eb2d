#include "render/page_index.h"

#include <algorithm>

namespace vorn::render {
namespace {

constexpr std::size_t kReadSize = 64 * 1024;

// Keeps the first page it is given.
class FirstPage final : public PageSink {
 public:
  PageContent page;
  bool taken = false;
  void Page(const PageContent& content) override {
    if (taken) return;
    page = content;
    taken = true;
  }
};

std::size_t HeapBytes(const PclInterpreter::Snapshot& state) {
  return state.printer.macros.capacity() * sizeof(state.printer.macros[0]) +
         state.printer.definition.capacity() * sizeof(MacroStep);
}

}  // namespace

PageIndexer::PageIndexer(const Paper& paper, std::uint64_t distance, std::size_t maxCheckpoints)
    : interpreter_(paper, nullptr),
      distance_(std::max<std::uint64_t>(distance, 1)),
      maxCheckpoints_(std::max<std::size_t>(maxCheckpoints, 2)) {
  checkpoints_.push_back({0, {0, interpreter_.TakeSnapshot()}});
  interpreter_.OnPageStart([this] { PageBegun(); });
}

void PageIndexer::PageBegun() {
  const std::uint64_t page = pagesBegun_++;
  const std::uint64_t offset = interpreter_.Offset();
  if (offset - checkpoints_.back().start.offset < distance_) return;
  if (checkpoints_.size() == maxCheckpoints_) {
    // Every second one goes; the first, at the stream's start, stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < checkpoints_.size(); i += 2, ++kept)
      if (i != kept) checkpoints_[kept] = std::move(checkpoints_[i]);
    checkpoints_.resize(kept);
    distance_ *= 2;
    if (offset - checkpoints_.back().start.offset < distance_) return;
  }
  checkpoints_.push_back({page, {offset, interpreter_.TakeSnapshot()}});
}

void PageIndexer::Feed(const unsigned char* data, std::size_t size) {
  interpreter_.Feed(data, size);
}

void PageIndexer::Finish() {
  interpreter_.Finish();
  pagesBegun_ = interpreter_.PagesPrinted();
  while (checkpoints_.size() > 1 && checkpoints_.back().page >= pagesBegun_)
    checkpoints_.pop_back();
  finished_ = true;
}

const Checkpoint& PageIndexer::CheckpointBefore(std::uint64_t page) const {
  const auto after = std::upper_bound(
      checkpoints_.begin(), checkpoints_.end(), page,
      [](std::uint64_t p, const Checkpoint& checkpoint) { return p < checkpoint.page; });
  return *(after - 1);
}

std::size_t PageIndexer::MemoryBytes() const {
  std::size_t bytes = checkpoints_.capacity() * sizeof(Checkpoint);
  for (const Checkpoint& checkpoint : checkpoints_) bytes += HeapBytes(checkpoint.start.state);
  return bytes;
}

PageExtent FindPage(const Paper& paper, const Checkpoint& checkpoint, std::uint64_t page,
                    const StreamReader& read) {
  PageExtent extent{checkpoint.start, 0};
  PclInterpreter interpreter(paper, nullptr);
  interpreter.Restore(checkpoint.start.state);
  std::uint64_t pageNow = checkpoint.page;
  bool ended = false;
  interpreter.OnPageStart([&] {
    ++pageNow;
    if (pageNow == page) extent.start = {interpreter.Offset(), interpreter.TakeSnapshot()};
    if (pageNow == page + 1 && !ended) {
      extent.end = interpreter.Offset();
      ended = true;
    }
  });
  std::vector<unsigned char> buffer(kReadSize);
  std::uint64_t offset = checkpoint.start.offset;
  while (!ended) {
    const std::size_t got = read(offset, buffer.data(), buffer.size());
    if (got == 0) {
      extent.end = offset;
      break;
    }
    interpreter.Feed(buffer.data(), got);
    offset += got;
  }
  return extent;
}

PageContent RenderPage(const Paper& paper, const PageStart& start, const unsigned char* data,
                       std::size_t size, bool lastPage) {
  FirstPage sink;
  PclInterpreter interpreter(paper, &sink);
  interpreter.Restore(start.state);
  interpreter.Feed(data, size);
  if (lastPage) interpreter.Finish();
  return std::move(sink.page);
}

}  // namespace vorn::render
