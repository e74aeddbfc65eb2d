// The listing options a fuzz input chooses with two bytes: only values the
// two programs can produce. Shared by the fuzz targets, so that one input
// means the same listing to each.
#pragma once

#include <cstdint>

#include "tests/reliability/reference_listing.h"

namespace vorn::reference {

inline Settings SettingsFromBytes(std::uint8_t first, std::uint8_t second) {
  Settings s;
  s.window = first & 1;
  s.landscape = first & 2;
  s.compressed = !(first & 4);
  s.linesPerInch = first & 8 ? 6 : 8;
  s.ibmSymbolSet = !(first & 16);
  if (s.window) {
    // The window program: bar height 1 to 6; the line-printer face only with
    // compressed pitch; bars may be turned off; no colour switch.
    s.barHeight = 1 + (second & 7) % 6;
    s.linePrinterFont = s.compressed && (first & 32);
    s.printBars = !(first & 64);
  } else {
    // The console program: bar height 2, or 1 by its switch; colour by switch.
    s.barHeight = second & 1 ? 1 : 2;
    s.color = first & 128;
  }
  return s;
}

}  // namespace vorn::reference
