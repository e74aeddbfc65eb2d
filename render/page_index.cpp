#include "render/page_index.h"

namespace vorn::render {
namespace {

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

}  // namespace

PageIndexer::PageIndexer(const Paper& paper) : interpreter_(paper, nullptr) {
  pages_.push_back({0, interpreter_.TakeSnapshot()});
  interpreter_.OnPageStart([this] {
    pages_.push_back({interpreter_.Offset(), interpreter_.TakeSnapshot()});
  });
}

void PageIndexer::Feed(const unsigned char* data, std::size_t size) {
  interpreter_.Feed(data, size);
}

void PageIndexer::Finish() {
  interpreter_.Finish();
  pages_.resize(static_cast<std::size_t>(interpreter_.PagesPrinted()));
  finished_ = true;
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
