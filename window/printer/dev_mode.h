// The device-mode record the printer object keeps for a printer: the fields
// of the Windows DEVMODE block that the printer chooser reads and writes,
// with the Windows code values, so a chooser's settings mean what they meant
// on Windows. Its paper fields are the chooser's settings of the device, not
// the paper a listing is laid out on (ListingPaper, engine/job/paper.h).
#pragma once

#include <cstdint>

namespace vorn {

struct TDevMode {
  std::uint32_t dmFields = 0;
  std::int16_t dmOrientation = 0;
  std::int16_t dmPaperSize = 0;
  std::int16_t dmPaperLength = 0;  // tenths of a millimetre
  std::int16_t dmPaperWidth = 0;   // tenths of a millimetre
  std::int16_t dmCopies = 0;
  std::int16_t dmDefaultSource = 0;
  std::int16_t dmPrintQuality = 0;
  std::int16_t dmDuplex = 0;
};

// dmFields flags.
inline constexpr std::uint32_t DM_ORIENTATION = 0x0001;
inline constexpr std::uint32_t DM_PAPERSIZE = 0x0002;
inline constexpr std::uint32_t DM_PAPERLENGTH = 0x0004;
inline constexpr std::uint32_t DM_PAPERWIDTH = 0x0008;
inline constexpr std::uint32_t DM_COPIES = 0x0100;
inline constexpr std::uint32_t DM_DEFAULTSOURCE = 0x0200;
inline constexpr std::uint32_t DM_PRINTQUALITY = 0x0400;
inline constexpr std::uint32_t DM_DUPLEX = 0x1000;

inline constexpr std::int16_t DMORIENT_PORTRAIT = 1;
inline constexpr std::int16_t DMORIENT_LANDSCAPE = 2;

inline constexpr std::int16_t DMDUP_SIMPLEX = 1;
inline constexpr std::int16_t DMDUP_VERTICAL = 2;
inline constexpr std::int16_t DMDUP_HORIZONTAL = 3;

inline constexpr std::int16_t DMRES_DRAFT = -1;
inline constexpr std::int16_t DMRES_LOW = -2;
inline constexpr std::int16_t DMRES_MEDIUM = -3;
inline constexpr std::int16_t DMRES_HIGH = -4;

// Paper codes of the sizes Windows knows by number.
inline constexpr std::int16_t DMPAPER_LETTER = 1;
inline constexpr std::int16_t DMPAPER_TABLOID = 3;
inline constexpr std::int16_t DMPAPER_LEDGER = 4;
inline constexpr std::int16_t DMPAPER_LEGAL = 5;
inline constexpr std::int16_t DMPAPER_STATEMENT = 6;
inline constexpr std::int16_t DMPAPER_EXECUTIVE = 7;
inline constexpr std::int16_t DMPAPER_A3 = 8;
inline constexpr std::int16_t DMPAPER_A4 = 9;
inline constexpr std::int16_t DMPAPER_A5 = 11;
inline constexpr std::int16_t DMPAPER_B4 = 12;
inline constexpr std::int16_t DMPAPER_B5 = 13;
inline constexpr std::int16_t DMPAPER_FOLIO = 14;
inline constexpr std::int16_t DMPAPER_ENV_10 = 20;
inline constexpr std::int16_t DMPAPER_ENV_DL = 27;
inline constexpr std::int16_t DMPAPER_ENV_C5 = 28;
inline constexpr std::int16_t DMPAPER_ENV_C4 = 30;
inline constexpr std::int16_t DMPAPER_ENV_C6 = 31;
inline constexpr std::int16_t DMPAPER_ENV_B5 = 34;
inline constexpr std::int16_t DMPAPER_ENV_MONARCH = 37;
inline constexpr std::int16_t DMPAPER_A6 = 70;
inline constexpr std::int16_t DMPAPER_USER = 256;  // the custom size
inline constexpr std::int16_t DMPAPER_FIRST_OTHER = 257;

// Paper source (bin) codes.
inline constexpr std::int16_t DMBIN_UPPER = 1;
inline constexpr std::int16_t DMBIN_LOWER = 2;
inline constexpr std::int16_t DMBIN_MIDDLE = 3;
inline constexpr std::int16_t DMBIN_MANUAL = 4;
inline constexpr std::int16_t DMBIN_ENVELOPE = 5;
inline constexpr std::int16_t DMBIN_ENVMANUAL = 6;
inline constexpr std::int16_t DMBIN_AUTO = 7;
inline constexpr std::int16_t DMBIN_TRACTOR = 8;
inline constexpr std::int16_t DMBIN_LARGECAPACITY = 11;
inline constexpr std::int16_t DMBIN_USER = 256;  // first driver-specific bin

}  // namespace vorn
