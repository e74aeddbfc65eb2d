// Matching a printer, paper or bin name against a list of names.
#include <gtest/gtest.h>

#include "window/printer/find_best_match.h"

namespace vorn {
namespace {

struct MatchCase {
  const char* what;
  QString name;
  QStringList list;
  int expected;
};

TEST(FindBestMatch, Cases) {
  const MatchCase cases[] = {
      {"only the letter case differs", "legal", {"Letter", "LEGAL", "A4"}, 1},
      {"the last of equal entries wins", "a4", {"A4", "Letter", "a4"}, 2},
      {"whole common length agrees", "Legal", {"Letter", "Legal Extra", "A4"}, 1},
      {"287 beats 89", "Legal", {"Letter", "A4"}, 0},
      {"287 beats 89 in either order", "Legal", {"A4", "Letter"}, 1},
      {"empty name gives the last entry", "", {"Letter", "Legal", "A4"}, 2},
      {"empty list", "Letter", {}, -1},
      {"equal scores: the earlier stays", "B", {"A", "C"}, 0},
      {"a later agreeing entry takes over", "Letter", {"Letter Small", "Let"}, 1},
      {"agreement beats a later near miss", "A4 Extra", {"A4", "A3"}, 0},
      {"nearer code wins at the same position", "Tray 3", {"Tray 1", "Tray 4"}, 1},
      {"longer common beginning wins", "Office_Laser", {"Office", "Off_Raw", "Plotter"}, 0},
      {"no score above zero", "\u00dcnbekannt", {"Alpha_Raw", "Office_Laser"}, -1},
      {"only ASCII letters fold", "\u00e9", {"\u00c9", "\u00e9x"}, 1},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(FindBestMatch(c.name, c.list), c.expected) << c.what;
}

}  // namespace
}  // namespace vorn
