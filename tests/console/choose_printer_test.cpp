// ChoosePrinter: the first "/p:" parameter that selects a printer wins; a
// number without a list entry is tried as part of a name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/choose_printer.h"
#include "tests/support/fakes.h"

namespace vorn::console {
namespace {

struct Choice {
  Parameters parameters;
  std::optional<int> index;  // none: the choice stays as it was
};

class ChoosePrinterTest : public ::testing::TestWithParam<Choice> {
 protected:
  // Ordered by name as the print server lists them; one name holds a digit.
  vorn::testing::FixedPrinterList printers{{"Alpha_Raw", "Office_Laser", "Room7_Raw", "Zeta"}, 3};
};

std::string Describe(const Parameters& parameters) {
  std::string text;
  for (const std::string& p : parameters) text += "[" + p + "]";
  return text;
}

// Names the case in test names and failures.
void PrintTo(const Choice& c, std::ostream* os) { *os << Describe(c.parameters); }

TEST_P(ChoosePrinterTest, ChoosesByIndexThenByNameElseKeepsTheDefault) {
  const PrinterChoice fallback{3, "Zeta"};
  std::optional<PrinterChoice> chosen = ChoosePrinter(GetParam().parameters, printers, fallback);
  ASSERT_TRUE(chosen.has_value());
  const int expected = GetParam().index.value_or(fallback.index);
  EXPECT_EQ(chosen->index, expected) << Describe(GetParam().parameters);
  EXPECT_EQ(chosen->name, printers.names[static_cast<std::size_t>(expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, ChoosePrinterTest,
    ::testing::Values(
        Choice{{}, std::nullopt}, Choice{{"/p:1"}, 1}, Choice{{"-p:1"}, 1}, Choice{{"/P:1"}, 1},
        Choice{{"xp:1"}, 1},                                // the first character is not looked at
        Choice{{"/p:0x2"}, 2}, Choice{{"/p:$1"}, 1}, Choice{{"/p: 1"}, 1},
        Choice{{"/p:7"}, 2},                                // no printer 7: a name holds "7"
        Choice{{"/p:9"}, std::nullopt},                     // neither index nor name
        Choice{{"/p:-1"}, std::nullopt},
        Choice{{"/p:LASER"}, 1}, Choice{{"/p:raw"}, 0},     // the first name that holds it
        Choice{{"/p:"}, std::nullopt},                      // empty: in no name
        Choice{{"/p:x", "/p:0"}, 0},                        // the scan goes on
        Choice{{"/p:2", "/p:0"}, 2},                        // the first that selects wins
        Choice{{"/pr:1"}, std::nullopt},                    // value ":1" from the fourth character
        Choice{{"/p1:"}, std::nullopt}, Choice{{"/p"}, std::nullopt},
        Choice{{"/f:1", "/p:zeta", "/land"}, 3}, Choice{{"/px:office"}, std::nullopt},
        Choice{{"/p:_laser"}, 1}, Choice{{"/p:room7_raw"}, 2}));

// The last index is a number; the count, one past it, is only text.
TEST(ChoosePrinterAtTheEndOfTheList, TakesTheCountAsPartOfAName) {
  vorn::testing::FixedPrinterList printers{{"Alpha_Raw", "Lab3_Raw", "Zeta"}, 0};
  struct Case {
    Parameters parameters;
    int index;
  };
  const Case cases[] = {{{"/p:2"}, 2}, {{"/p:3"}, 1}, {{"/p:0x3"}, 0}, {{"/p:4"}, 0}};
  for (const Case& c : cases) {
    std::optional<PrinterChoice> chosen =
        ChoosePrinter(c.parameters, printers, PrinterChoice{0, "Alpha_Raw"});
    ASSERT_TRUE(chosen.has_value()) << Describe(c.parameters);
    EXPECT_EQ(chosen->index, c.index) << Describe(c.parameters);
    EXPECT_EQ(chosen->name, printers.names[static_cast<std::size_t>(c.index)]);
  }
}

TEST(ChoosePrinterNoDefault, StaysUnchosenWhenNothingSelects) {
  vorn::testing::FixedPrinterList printers{{"Alpha_Raw", "Office_Laser"}, -1};
  EXPECT_FALSE(ChoosePrinter({"/p:plotter", "/p:5"}, printers, std::nullopt).has_value());
  std::optional<PrinterChoice> chosen = ChoosePrinter({"/p:x", "/p:0"}, printers, std::nullopt);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->index, 0);
  EXPECT_EQ(chosen->name, "Alpha_Raw");
}

}  // namespace
}  // namespace vorn::console
