// Micro-benchmarks: the formatter's character loop, and WriteData through
// the CUPS layer's write buffer, in bytes per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/cups/cups_printer_list.h"
#include "engine/cups/cups_spooler.h"
#include "engine/formatter.h"
#include "engine/uprnraw.h"

namespace {

using namespace vorn;

// A buffered spooler that throws the bytes away: what is left is the
// formatter's own cost.
class DiscardingSpooler final : public Spooler {
 public:
  bool OpenPrinter(const std::string&) override { return true; }
  bool StartDoc(const std::string&) override {
    SetBuffer(buffer_, buffer_ + sizeof buffer_);
    return true;
  }
  bool StartPage() override { return true; }
  bool EndPage() override { return true; }
  bool EndDoc() override { return true; }
  void ClosePrinter() override {}
  void Abandon() override {}

 protected:
  bool WriteSlow(const char*, std::int32_t) override {
    DiscardBuffered();
    return true;
  }

 private:
  char buffer_[64 * 1024];
};

// The whole file in memory, handed out in one piece.
class MemoryReader final : public FileReader {
 public:
  explicit MemoryReader(const std::string& text) : text_(text) {}
  void Close() noexcept override {}

 protected:
  int Refill() override {
    if (done_) return -1;
    done_ = true;
    SetData(text_.data(), text_.data() + text_.size());
    return Get();
  }

 private:
  const std::string& text_;
  bool done_ = false;
};

class MemoryOpener final : public FileOpener {
 public:
  explicit MemoryOpener(std::string text) : text(std::move(text)) {}
  std::unique_ptr<FileReader> Open(const std::string&) override {
    return std::make_unique<MemoryReader>(text);
  }
  std::string text;
};

class OnePrinter final : public PrinterList {
 public:
  int Count() const override { return 1; }
  std::string Name(int) const override { return "bench"; }
  int DefaultIndex() const override { return 0; }
};

// Source-like lines of 0 to 150 bytes with some tabs, about 4 MB.
std::string SourceText() {
  std::string text;
  std::uint32_t seed = 12345;
  while (text.size() < (4u << 20)) {
    seed = seed * 1664525u + 1013904223u;
    std::size_t length = (seed >> 16) % 151;
    for (std::size_t i = 0; i < length; ++i) text += (i % 37 == 36) ? '\t' : char('a' + i % 26);
    text += '\n';
  }
  return text;
}

void BM_FormatterLoop(benchmark::State& state) {
  MemoryOpener files(SourceText());
  OnePrinter printers;
  DiscardingSpooler spooler;
  SystemClock clock;
  for (auto _ : state) {
    ListingOptions options;
    PageLayout layout;
    FillLayoutFromTable(true, false, layout);
    VornListProcess("/bench/input.c", options, layout, {printers, spooler, clock, files});
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.text.size()));
}
BENCHMARK(BM_FormatterLoop)->Unit(benchmark::kMillisecond);

// One-byte writes into a raw job on the print server that CUPS_SERVER names
// (queue BENCH_QUEUE, default Alpha_Raw); the job is cancelled at the end.
void BM_WriteDataThroughCupsBuffer(benchmark::State& state) {
  const char* queue = std::getenv("BENCH_QUEUE");
  CupsSpooler spooler;
  try {
    UPrnRaw::StartJob(spooler, queue != nullptr ? queue : "Alpha_Raw", "VornPrint bench");
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("no print server: ") + e.what()).c_str());
    return;
  }
  const char byte = 'x';
  for (auto _ : state) {
    for (int i = 0; i < 1 << 20; ++i) UPrnRaw::WriteData(&byte, 1);
  }
  UPrnRaw::AbandonJob();
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_WriteDataThroughCupsBuffer)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
