// Micro-benchmarks: the formatter's character loop, reading text in an
// encoding (decoding and mapping to the symbol set), and WriteData through
// the CUPS layer's write buffer, in bytes per second of input.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/job/buffered_spooler.h"
#include "engine/job/uprnraw.h"
#include "engine/listing/formatter.h"
#include "engine/text/encoded_file_reader.h"

namespace {

using namespace vorn;

// A buffered spooler that throws the bytes away: what is left is the
// formatter's own cost.
class DiscardingSpooler final : public BufferedSpooler {
 public:
  bool OpenPrinter(const std::string&) override { return true; }
  void StartDoc(const std::string&, const std::string&) override { StartBuffering(); }
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override { StopBuffering(); }
  void ClosePrinter() override {}
  void Abandon() override { StopBuffering(); }

 protected:
  void Send(const char*, std::size_t, SpoolerCall) override {}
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

// Lines of words that are mostly not ASCII: German and French words, Greek,
// Cyrillic (not in PC-8), box drawing and CJK; about 4 MB.
std::string NonAsciiText() {
  const char* words[] = {"Übergrößenträger", "äöüßÄÖÜ",   "élève", "Ça",     "ôté",      "αβγδεζ",
                         "Привет",           "────┼────", "╔═══╗", "日本語", "“quoted”", "–"};
  std::string text;
  std::uint32_t seed = 12345;
  while (text.size() < (4u << 20)) {
    seed = seed * 1664525u + 1013904223u;
    const std::size_t count = (seed >> 16) % 12;
    for (std::size_t i = 0; i < count; ++i) {
      seed = seed * 1664525u + 1013904223u;
      text += words[(seed >> 16) % std::size(words)];
      text += ' ';
    }
    text += '\n';
  }
  return text;
}

// The formatter's way through a reader: every byte handed out in runs.
void ReadAll(FileReader& reader) {
  std::uint64_t taken = 0;
  for (int c = reader.Get(); c >= 0; c = reader.Get()) {
    taken += static_cast<unsigned>(c);
    taken += static_cast<std::uint64_t>(reader.AheadEnd() - reader.AheadBegin());
    reader.Take(reader.AheadEnd());
  }
  benchmark::DoNotOptimize(taken);
}

void DecodeAndMap(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    EncodedFileReader reader(std::make_unique<MemoryReader>(text), {}, SymbolSet::Pc8);
    ReadAll(reader);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_DecodeUtf8Ascii(benchmark::State& state) { DecodeAndMap(state, SourceText()); }
BENCHMARK(BM_DecodeUtf8Ascii)->Unit(benchmark::kMillisecond);

void BM_DecodeUtf8NonAscii(benchmark::State& state) { DecodeAndMap(state, NonAsciiText()); }
BENCHMARK(BM_DecodeUtf8NonAscii)->Unit(benchmark::kMillisecond);

// Opens the text through an EncodedFileReader (UTF-8, PC-8), as a listing
// with an encoding does.
class EncodingOpener final : public FileOpener {
 public:
  explicit EncodingOpener(std::string text) : text(std::move(text)) {}
  std::unique_ptr<FileReader> Open(const std::string&) override {
    return std::make_unique<EncodedFileReader>(std::make_unique<MemoryReader>(text), TextEncoding{},
                                               SymbolSet::Pc8);
  }
  std::string text;
};

template <class Opener>
void FormatterLoop(benchmark::State& state, Opener& files) {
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

void BM_FormatterLoop(benchmark::State& state) {
  MemoryOpener files(SourceText());
  FormatterLoop(state, files);
}
BENCHMARK(BM_FormatterLoop)->Unit(benchmark::kMillisecond);

// The same ASCII text read as UTF-8: within 20 % of the byte path.
void BM_FormatterLoopUtf8Ascii(benchmark::State& state) {
  EncodingOpener files(SourceText());
  FormatterLoop(state, files);
}
BENCHMARK(BM_FormatterLoopUtf8Ascii)->Unit(benchmark::kMillisecond);

void BM_FormatterLoopUtf8NonAscii(benchmark::State& state) {
  EncodingOpener files(NonAsciiText());
  FormatterLoop(state, files);
}
BENCHMARK(BM_FormatterLoopUtf8NonAscii)->Unit(benchmark::kMillisecond);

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
