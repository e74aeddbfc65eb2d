// Runs the console program in-process against a fixed printer list, a
// recording spooler, a fixed clock and files in a scratch directory.
#pragma once

#include <string>

#include "console/program.h"
#include "engine/listing/listing_options.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/scratch_dir.h"

namespace vorn::testing {

struct ConsoleResult {
  std::string out;
  int status = -1;
};

class ConsoleRig {
 public:
  ConsoleRig();

  // The printers sorted by name as a print server lists them; Alpha_Raw is
  // the default.
  FixedPrinterList printers{{"Alpha_Raw", "Office_Laser", "Plotter_Raw", "Reject_Raw"}, 0};
  RecordingSpooler spooler;
  FixedClock clock{2026, 3, 4, 17, 5};
  PosixFileOpener disk;
  FileOpener* files = &disk;
  ScratchDir dir;  // program/, cwd/ and path/ are the search places
  int printerListReads = 0;

  ConsoleResult Run(const console::Parameters& parameters, const std::string& input = "");

  // What the reference model says a printer gets for the file at path with
  // these options at the rig's time: the bytes a run with the matching
  // switches must produce.
  std::string ExpectedListing(const std::string& path, const ListingOptions& options) const;
};

// The report's eight upper-case hexadecimal digits replaced by "########";
// any other form stays and fails the comparison.
std::string MaskAddress(const std::string& out);

// What the six option switches set together (/land /full /noibm /6dpi
// /lines /color, in any case and order).
void EverySwitchOn(ListingOptions& options);

// The two lines every run starts with.
inline const std::string kBanner = "\r\n   [son of VornList]\r\n";

}  // namespace vorn::testing
