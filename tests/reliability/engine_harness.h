// Runs the engine on an in-memory file through the recording spooler, with
// settings and a moment in the reference model's terms.
#pragma once

#include <string>
#include <vector>

#include "fakes.h"
#include "formatter.h"
#include "recording_spooler.h"
#include "reference_listing.h"

namespace vorn::reference {

ListingOptions OptionsFor(const Settings& settings);

class EngineHarness {
 public:
  EngineHarness();

  // Lists input as the file at path; the spooler keeps the writes. Errors
  // pass through.
  void List(const std::string& input, const Settings& settings, const std::string& path,
            const Moment& moment);

  // A clock reading of the moment, and the moment as the clock has it (with
  // its weekday).
  Moment Fix(int year, int month, int day, int hour, int minute);

  testing::FixedPrinterList printers{{"Alpha", "Laser"}, 0};
  testing::RecordingSpooler spooler;
  testing::FixedClock clock{2003, 3, 5, 14, 7};
  testing::MemoryFileOpener files;
};

// Where two write sequences first differ, shown with escapes, or "" when
// they are equal.
std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected);

}  // namespace vorn::reference
