#include "tests/console/console_rig.h"

#include <regex>
#include <sstream>

#include "tests/reliability/engine_harness.h"

namespace vorn::testing {

ConsoleRig::ConsoleRig() {
  dir.MakeDirectory("program");
  dir.MakeDirectory("cwd");
  dir.MakeDirectory("path");
}

ConsoleResult ConsoleRig::Run(const console::Parameters& parameters, const std::string& input) {
  std::ostringstream out;
  std::istringstream in(input);
  console::ConsoleContext context{
      out,
      in,
      [this]() -> const PrinterList& {
        ++printerListReads;
        return printers;
      },
      spooler,
      clock,
      *files,
      console::SearchPlaces{dir / "program", dir / "cwd", {dir / "path"}},
      "VornPrint",
  };
  ConsoleResult result;
  result.status = console::RunVornPrint(parameters, context);
  result.out = out.str();
  return result;
}

std::string ConsoleRig::ExpectedListing(const std::string& path,
                                        const ListingOptions& options) const {
  return reference::ExpectedJob(ReadWholeFile(path), options, path, reference::MomentOf(clock));
}

std::string MaskAddress(const std::string& out) {
  static const std::regex address(" at [0-9A-F]{8}\\.\r\n");
  return std::regex_replace(out, address, " at ########.\r\n");
}

void EverySwitchOn(ListingOptions& options) {
  options.Landscape = true;
  options.Compressed = false;
  options.IbmSymbolSet = false;
  options.LinesPerInch = 6;
  options.BarHeight = 1;
  options.Color = true;
}

}  // namespace vorn::testing
