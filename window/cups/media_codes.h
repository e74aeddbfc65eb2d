// Windows paper and bin codes, and English names, for the print server's
// media and media-source keywords, so a CUPS destination's papers and bins
// carry the numbers a device mode uses.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "window/printer/dev_mode.h"

namespace vorn {

// Numbers the keywords of one destination. Sizes and sources Windows has no
// number for are numbered in the order they are asked for: papers from 257,
// bins from 256 (the first driver-specific bin).
class MediaCodes {
 public:
  std::int16_t PaperCode(std::string_view media);
  std::int16_t BinCode(std::string_view source);

 private:
  std::int16_t FNextPaper = DMPAPER_FIRST_OTHER;
  std::int16_t FNextBin = DMBIN_USER;
};

// "iso_a4_210x297mm" reads "A4"; a size Windows has no name for reads as its
// PWG name and size ("om_small-photo_100x150mm": "Small Photo 100x150mm").
QString PaperName(std::string_view media);
// "auto" reads "Automatic", "manual" "Manual Feed", others as their words
// ("tray-1": "Tray 1").
QString BinName(std::string_view source);

}  // namespace vorn
