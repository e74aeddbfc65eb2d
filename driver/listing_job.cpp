#include "driver/listing_job.h"

#include <memory>
#include <string_view>

#include "engine/job/buffered_spooler.h"
#include "engine/job/printer_list.h"
#include "engine/text/file_reader.h"

namespace vorn {
namespace {

constexpr std::string_view kReset =
    "\x1b"
    "E";

// The job's one "printer": the sink, the job commands after the listing's
// reset.
class SinkSpooler final : public BufferedSpooler {
 public:
  SinkSpooler(ByteSink& sink, std::string commands) : sink_(sink), commands_(std::move(commands)) {}

  bool OpenPrinter(const std::string&) override { return true; }
  void StartDoc(const std::string&, const std::string&) override {
    started_ = false;
    StartBuffering();
  }
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override { EndBuffering(); }
  void ClosePrinter() override {}
  void Abandon() override { StopBuffering(); }

 protected:
  void Send(const char* data, std::size_t size, SpoolerCall) override {
    if (!started_) {
      started_ = true;
      // The listing opens with the reset, which the buffer holds whole.
      const std::string_view head(data, size);
      if (head.substr(0, kReset.size()) == kReset) {
        sink_.Put(data, kReset.size());
        data += kReset.size();
        size -= kReset.size();
      }
      sink_.Put(commands_.data(), commands_.size());
    }
    if (size > 0) sink_.Put(data, size);
  }

 private:
  ByteSink& sink_;
  std::string commands_;
  bool started_ = false;
};

// Every name the engine opens is the job's text: the name is the header's
// title, the bytes are the spool file's.
class JobTextOpener final : public FileOpener {
 public:
  explicit JobTextOpener(std::string textPath) : textPath_(std::move(textPath)) {}
  std::unique_ptr<FileReader> Open(const std::string&) override { return files_.Open(textPath_); }

 private:
  std::string textPath_;
  PosixFileOpener files_;
};

class OnePrinter final : public PrinterList {
 public:
  int Count() const override { return 1; }
  std::string Name(int index) const override {
    CheckPrinterIndex(*this, index);
    return "listing";
  }
  int DefaultIndex() const override { return 0; }
};

// The time read once, so that every copy shows the same header.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(const Clock& clock) : clock_(clock), now_(clock.Now()) {}
  std::tm Now() const override { return now_; }
  DateNames NamesOf(const std::tm& when) const override { return clock_.NamesOf(when); }

 private:
  const Clock& clock_;
  std::tm now_;
};

}  // namespace

std::string JobCommands(const ListingJob& job) {
  std::string commands;
  if (job.paperCode) commands += "\x1b&l" + std::to_string(*job.paperCode) + "A";
  return commands;
}

ListingReport WriteListingJob(const ListingJob& job, const Clock& clock, ByteSink& sink) {
  SinkSpooler spooler(sink, JobCommands(job));
  JobTextOpener files(job.textPath);
  OnePrinter printers;
  FixedClock fixedClock(clock);
  const ListingPlatform platform{printers, spooler, fixedClock, files};
  ListingDestination destination;
  // One-sided is the printer's own setting: the listing's bytes stay those
  // of the console program's.
  if (job.sides != Sides::kOneSided) destination.format.settings.sides = job.sides;
  destination.format.settings.pages = job.pages;
  ListingReport report;
  for (std::int32_t copy = 0; copy < std::max(job.copies, 1); ++copy) {
    ListingOptions options = job.options;
    options.PrinterIndex = 0;
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    FitLayoutToPaper(ListingPaper(job.paper, std::nullopt), options.Compressed, options.Landscape,
                     layout);
    report = VornListProcess(job.title, options, layout, platform, destination);
  }
  return report;
}

}  // namespace vorn
