// Windows codes and names for the print server's media and source keywords.
#include <gtest/gtest.h>

#include "tests/window/support/qt_printers.h"
#include "window/cups/media_codes.h"

namespace vorn {
namespace {

struct Named {
  const char* keyword;
  std::int16_t code;
  const char* name;
};

// One destination's papers in the server's order: the sizes Windows knows
// keep their numbers, the others are numbered from 257 as they come.
TEST(MediaCodes, Papers) {
  const Named papers[] = {
      {"na_letter_8.5x11in", DMPAPER_LETTER, "Letter"},
      {"om_small-photo_100x150mm", 257, "Small Photo 100x150mm"},
      {"iso_a4_210x297mm", DMPAPER_A4, "A4"},
      {"na_ledger_11x17in", DMPAPER_TABLOID, "Tabloid"},
      {"jis_b5_182x257mm", DMPAPER_B5, "B5 (JIS)"},
      {"iso_b5_176x250mm", DMPAPER_ENV_B5, "Envelope B5"},
      {"na_number-10_4.125x9.5in", DMPAPER_ENV_10, "Envelope #10"},
      {"na_index-4x6_4x6in", 258, "Index 4x6 4x6in"},
      {"custom_min_76.2x127mm", DMPAPER_USER, "Custom"},
      {"odd", 259, "odd"},
  };
  MediaCodes codes;
  for (const Named& p : papers) {
    EXPECT_EQ(codes.PaperCode(p.keyword), p.code) << p.keyword;
    EXPECT_EQ(PaperName(p.keyword), p.name) << p.keyword;
  }
}

TEST(MediaCodes, Bins) {
  const Named bins[] = {
      {"auto", DMBIN_AUTO, "Automatic"},
      {"tray-1", DMBIN_USER, "Tray 1"},
      {"tray-2", DMBIN_USER + 1, "Tray 2"},
      {"manual", DMBIN_MANUAL, "Manual Feed"},
      {"envelope", DMBIN_ENVELOPE, "Envelope"},
      {"large-capacity", DMBIN_LARGECAPACITY, "Large Capacity"},
      {"by-pass-tray", DMBIN_USER + 2, "By Pass Tray"},
      {"bottom", DMBIN_LOWER, "Bottom"},
  };
  MediaCodes codes;
  for (const Named& b : bins) {
    EXPECT_EQ(codes.BinCode(b.keyword), b.code) << b.keyword;
    EXPECT_EQ(BinName(b.keyword), b.name) << b.keyword;
  }
}

}  // namespace
}  // namespace vorn
