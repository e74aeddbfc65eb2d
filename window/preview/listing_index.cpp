#include "window/preview/listing_index.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/base/interruption.h"
#include "engine/job/buffered_spooler.h"
#include "engine/job/printer_list.h"
#include "engine/listing/formatter.h"
#include "window/preview/counting_file_opener.h"

namespace vorn {
namespace {

constexpr std::int64_t kReportIntervalMs = 50;

// The engine resolves the printer index before it opens the spooler; the
// index's spooler takes any name.
class PreviewPrinterList final : public PrinterList {
 public:
  int Count() const override { return 1; }
  std::string Name(int index) const override {
    CheckPrinterIndex(*this, index);
    return "Preview";
  }
  int DefaultIndex() const override { return 0; }
};

// Raised into the engine when the index is stopped: the engine abandons the
// job as after any failure.
struct Stopped {};

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The engine's writes, joined in a buffer and handed to Take when it is
// full and at the end of the document.
class ListingIndex::Spooler final : public BufferedSpooler {
 public:
  explicit Spooler(ListingIndex& index) : index_(index) {}

  bool OpenPrinter(const std::string&) override { return true; }
  void StartDoc(const std::string&, const std::string&) override { StartBuffering(); }
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override {
    Flush(SpoolerCall::kEndJob);
    StopBuffering();
  }
  void ClosePrinter() override {}
  void Abandon() override { StopBuffering(); }

 protected:
  void Send(const char* data, std::size_t size, SpoolerCall) override {
    index_.Take(reinterpret_cast<const unsigned char*>(data), size);
  }

 private:
  ListingIndex& index_;
};

ListingIndex::ListingIndex(std::string path, const PreviewSettings& settings, const Clock& clock,
                           FileOpener& files, std::function<void()> onProgress)
    : path_(std::move(path)),
      settings_(settings),
      onProgress_(std::move(onProgress)),
      indexer_(settings.paper) {
  thread_ = std::thread([this, &clock, &files] { Run(clock, files); });
}

ListingIndex::~ListingIndex() { Stop(); }

void ListingIndex::Stop() {
  stopping_ = true;
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// The form's print run, with this index for its printer.
void ListingIndex::Run(const Clock& clock, FileOpener& files) {
  // Signals go to the window's thread, which runs the print jobs.
  BlockInterruptionInThisThread();
  try {
    ListingOptions options = settings_.options;
    options.PrinterIndex = 0;
    PageLayout layout = settings_.layout;
    FitLayoutToPaper(settings_.paper, options.Compressed, options.Landscape, layout);
    PreviewPrinterList printers;
    Spooler spooler(*this);
    CountingFileOpener counting(files, fileBytesRead_);
    VornListProcess(path_, options, layout, ListingPlatform{printers, spooler, clock, counting});
    End(nullptr);
  } catch (const Stopped&) {
    changed_.notify_all();
  } catch (...) {
    End(std::current_exception());
  }
}

void ListingIndex::Take(const unsigned char* data, std::size_t size) {
  if (stopping_) throw Stopped();
  // In the file first: a page is complete only when its bytes can be read.
  file_.Append(data, size);
  {
    std::lock_guard lock(mutex_);
    indexer_.Feed(data, size);
    length_ += size;
  }
  changed_.notify_all();
  Report(false);
}

void ListingIndex::End(std::exception_ptr error) {
  {
    std::lock_guard lock(mutex_);
    if (!error) indexer_.Finish();
    error_ = error;
    finished_ = true;
  }
  changed_.notify_all();
  Report(true);
}

// After the first page, at most one report in each interval.
void ListingIndex::Report(bool always) {
  const std::size_t pages = Current().pages;
  const std::int64_t now = SteadyMs();
  if (!always &&
      (pages == pagesReported_ || (pagesReported_ != 0 && now - lastReport_ < kReportIntervalMs)))
    return;
  pagesReported_ = pages;
  lastReport_ = now;
  if (onProgress_) onProgress_();
}

// Every page begun but the last is complete; at the end of the listing,
// all are.
std::size_t ListingIndex::CompletePages() const {
  const auto begun = static_cast<std::size_t>(indexer_.PagesBegun());
  if (finished_ && !error_) return begun;
  return begun - (begun != 0);
}

ListingIndex::Progress ListingIndex::Current() const {
  std::lock_guard lock(mutex_);
  return {CompletePages(), finished_, fileBytesRead_.load(), error_};
}

ListingIndex::Wait ListingIndex::WaitForPage(std::size_t index) const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return index < CompletePages() || finished_ || stopping_; });
  return index < CompletePages() ? Wait::kReady : Wait::kNoSuchPage;
}

// The page is found by reading on from the index's checkpoint before it,
// then laid out alone from its start.
render::PageContent ListingIndex::Page(std::size_t index) const {
  render::Checkpoint checkpoint;
  std::uint64_t length = 0;
  bool last = false;
  {
    std::lock_guard lock(mutex_);
    if (index >= CompletePages()) throw std::out_of_range("The page is not complete yet");
    checkpoint = indexer_.CheckpointBefore(index);
    length = length_;
    last = index + 1 == indexer_.PagesBegun() && finished_;
  }
  const render::PageExtent extent = render::FindPage(
      settings_.paper, checkpoint, index,
      [&](std::uint64_t offset, unsigned char* data, std::size_t size) -> std::size_t {
        if (offset >= length) return 0;
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, length - offset));
        file_.Read(offset, data, count);
        return count;
      });
  std::vector<unsigned char> bytes(static_cast<std::size_t>(extent.end - extent.start.offset));
  file_.Read(extent.start.offset, bytes.data(), bytes.size());
  return render::RenderPage(settings_.paper, extent.start, bytes.data(), bytes.size(), last);
}
}  // namespace vorn
