// Runs the engine on an in-memory file through the recording spooler, with
// settings and a moment in the reference model's terms.
#pragma once

#include <array>

#include <string>
#include <vector>

#include "engine/listing/formatter.h"
#include "tests/reliability/reference_listing.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_spooler.h"

namespace vorn::reference {

ListingOptions OptionsFor(const Settings& settings);
// The other way round, for tests that hold the engine's options; the printer
// index has no place in the model.
Settings SettingsFor(const ListingOptions& options);
// The moment a fixed clock shows, with its weekday.
Moment MomentOf(const testing::FixedClock& clock);

// The whole job the model expects for input listed as the file at path with
// these options at that moment, laid out for the paper of these logical
// page widths (portrait, landscape; the tests' Letter unless given): what a
// printer, or an output file, must receive.
std::string ExpectedJob(const std::string& input, const ListingOptions& options,
                        const std::string& path, const Moment& moment,
                        std::array<int, 2> paperWidthDots = {kLetterWidthDots[0],
                                                             kLetterWidthDots[1]});

class EngineHarness {
 public:
  EngineHarness();

  // Lists input as the file at path; the spooler keeps the writes, report
  // what the listing reported. Errors pass through.
  void List(const std::string& input, const Settings& settings, const std::string& path,
            const Moment& moment);

  // Lists input again through a spooler with a buffer of bufferSize bytes,
  // the file read in pieces of chunkSize bytes, so that the formatter's
  // buffered fast path runs; returns the bytes of the job.
  std::string ListBuffered(const std::string& input, const Settings& settings,
                           const std::string& path, const Moment& moment, std::size_t bufferSize,
                           std::size_t chunkSize);

  // A clock reading of the moment, and the moment as the clock has it (with
  // its weekday).
  Moment Fix(int year, int month, int day, int hour, int minute);

  testing::FixedPrinterList printers{{"Alpha", "Laser"}, 0};
  testing::RecordingSpooler spooler;
  testing::FixedClock clock{2003, 3, 5, 14, 7};
  testing::MemoryFileOpener files;
  ListingReport report;
};

// Buffer and read sizes for ListBuffered: large and small buffers, whole
// files and pieces that end inside sixteen-byte blocks, one-byte pieces.
struct BufferedRun {
  std::size_t bufferSize, chunkSize;
};
inline constexpr BufferedRun kBufferedRuns[] = {
    {65536, 1 << 20}, {4096, 61}, {133, 4096}, {16, 17}, {1, 1},
};

// The bytes in double quotes, each one that is not printable as \xNN.
std::string Escaped(const std::string& bytes);

// Where two write sequences first differ, shown with escapes, or "" when
// they are equal.
std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected);

// The same for the bytes of a buffered job against the writes expected.
std::string FirstByteDifference(const std::string& actual,
                                const std::vector<std::string>& expected);

}  // namespace vorn::reference
