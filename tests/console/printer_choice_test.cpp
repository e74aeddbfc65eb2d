// The printer choice. ChoosePrinter: the first "/p:" parameter that selects
// a printer wins; a number without a list entry is tried as a name; a whole
// name wins over part of one; values that select none raise.
// The printer number reads like the Pascal runtime's 32-bit integer: every
// accepted spelling, and what falls back to a name. ListPrinters: the list
// that the numbers count.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/printer_choice.h"
#include "tests/support/error_of.h"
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
    ::testing::Values(Choice{{}, std::nullopt}, Choice{{"/p:1"}, 1}, Choice{{"-p:1"}, 1},
                      Choice{{"/P:1"}, 1},
                      Choice{{"xp:1"}, 1},  // the first character is not looked at
                      Choice{{"/p:0x2"}, 2}, Choice{{"/p:$1"}, 1}, Choice{{"/p: 1"}, 1},
                      Choice{{"/p:7"}, 2},  // no printer 7: a name holds "7"
                      Choice{{"/p:LASER"}, 1},
                      Choice{{"/p:raw"}, 0},          // the first name that holds it
                      Choice{{"/p:"}, std::nullopt},  // empty: in no name
                      Choice{{"/p:x", "/p:0"}, 0},    // the scan goes on
                      Choice{{"/p:2", "/p:0"}, 2},    // the first that selects wins
                      Choice{{"/p"}, std::nullopt},   // no value: not a choice
                      Choice{{"/p:", "/p:"}, std::nullopt}, Choice{{"/f:1", "/p:zeta", "/land"}, 3},
                      Choice{{"/p:_laser"}, 1}, Choice{{"/p:room7_raw"}, 2}));

// A whole name, as given and then in either case, wins over part of a name
// that comes earlier in the list; a number still selects by index.
TEST(ChoosePrinterByName, AWholeNameWinsOverPartOfAnEarlierOne) {
  vorn::testing::FixedPrinterList printers{
      {"AirInkjet", "Alpha_Raw", "INKJET", "Inkjet", "Inkjet/draft", "Laser_2"}, 1};
  struct Case {
    Parameters parameters;
    int index;
  };
  const Case cases[] = {
      {{"/p:Inkjet"}, 3},                       // exactly as given, before the other case
      {{"/p:INKJET"}, 2},                       // exactly as given
      {{"/p:inkjet"}, 2},                       // in either case: the first such name
      {{"/p:inkjet/draft"}, 4},                 // an instance by its whole name
      {{"/p:ink"}, 0},                          // part of a name: the first that holds it
      {{"/p:jet/"}, 4},         {{"/p:2"}, 2},  // a number is an index first
      {{"/p:laser_2"}, 5},
  };
  for (const Case& c : cases) {
    std::optional<PrinterChoice> chosen = ChoosePrinter(c.parameters, printers, std::nullopt);
    ASSERT_TRUE(chosen.has_value()) << Describe(c.parameters);
    EXPECT_EQ(chosen->index, c.index) << Describe(c.parameters);
    EXPECT_EQ(chosen->name, printers.names[static_cast<std::size_t>(c.index)]);
  }
}

// Values given that select no printer end the run with the values in the
// message; the default printer is not taken instead.
TEST(ChoosePrinterUnmatched, RaisesWithTheValuesGiven) {
  vorn::testing::FixedPrinterList printers{{"Alpha_Raw", "Office_Laser", "Room7_Raw", "Zeta"}, 3};
  struct Case {
    Parameters parameters;
    std::string shown;
  };
  const Case cases[] = {
      {{"/p:9"}, "9"},  // neither index nor name
      {{"/p:-1"}, "-1"},
      {{"/p:4"}, "4"},    // as many as there are printers
      {{"/pr:1"}, ":1"},  // value ":1" from the fourth character
      {{"/p1:"}, ":"},
      {{"/px:office"}, ":office"},
      {{"/p:nosuch", "/p:", "/p:99"}, "nosuch or 99"},  // an empty value is no choice
      {{"/p:Alpha_Raw2"}, "Alpha_Raw2"},                // more than a whole name
  };
  for (const Case& c : cases) {
    const std::string message = vorn::testing::ErrorOf(
        [&] {
          ChoosePrinter(c.parameters, printers, PrinterChoice{3, "Zeta"});
        },
        kEPrinter);
    EXPECT_EQ(message, "No printer is named or numbered " + c.shown +
                           "; VornPrint /listprinters lists the printers")
        << Describe(c.parameters);
  }
}

// A list that could not be read reports why, not that no name matched.
TEST(ChoosePrinterUnmatched, AnUnreadListReportsItsError) {
  vorn::testing::FixedPrinterList printers{{}, -1};
  printers.listError = "Cannot reach the print server";
  EXPECT_EQ(vorn::testing::ErrorOf([&] { ChoosePrinter({"/p:laser"}, printers, std::nullopt); },
                                   kEPrinter),
            "Cannot reach the print server");
}

// The last index is a number; the count, one past it, is only text.
TEST(ChoosePrinterAtTheEndOfTheList, TakesTheCountAsPartOfAName) {
  vorn::testing::FixedPrinterList printers{{"Alpha_Raw", "Lab3_Raw", "Zeta"}, 0};
  struct Case {
    Parameters parameters;
    int index;
  };
  const Case cases[] = {{{"/p:2"}, 2}, {{"/p:3"}, 1}};
  for (const Case& c : cases) {
    std::optional<PrinterChoice> chosen =
        ChoosePrinter(c.parameters, printers, PrinterChoice{0, "Alpha_Raw"});
    ASSERT_TRUE(chosen.has_value()) << Describe(c.parameters);
    EXPECT_EQ(chosen->index, c.index) << Describe(c.parameters);
    EXPECT_EQ(chosen->name, printers.names[static_cast<std::size_t>(c.index)]);
  }
  // Spelled in hexadecimal, the count is in no name.
  EXPECT_EQ(vorn::testing::ErrorOf(
                [&] {
                  ChoosePrinter({"/p:0x3"}, printers, PrinterChoice{0, "Alpha_Raw"});
                },
                kEPrinter),
            "No printer is named or numbered 0x3; VornPrint /listprinters lists the printers");
}

TEST(ChoosePrinterNoDefault, StaysUnchosenWhenNothingSelects) {
  vorn::testing::FixedPrinterList printers{{"Alpha_Raw", "Office_Laser"}, -1};
  EXPECT_FALSE(ChoosePrinter({"/p:", "/f:x"}, printers, std::nullopt).has_value());
  std::optional<PrinterChoice> chosen = ChoosePrinter({"/p:x", "/p:0"}, printers, std::nullopt);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->index, 0);
  EXPECT_EQ(chosen->name, "Alpha_Raw");
}

struct Reading {
  std::string text;
  std::optional<std::int32_t> value;
};

// Names the case in test names and failures.
void PrintTo(const Reading& r, std::ostream* os) { *os << "'" << r.text << "'"; }

class ReadInt32Test : public ::testing::TestWithParam<Reading> {};

TEST_P(ReadInt32Test, ReadsTheWholeTextOrNothing) {
  EXPECT_EQ(ReadInt32(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, ReadInt32Test,
    ::testing::Values(
        Reading{"0", 0}, Reading{"7", 7}, Reading{"007", 7}, Reading{"   12", 12}, Reading{"+5", 5},
        Reading{"-0", 0}, Reading{"-3", -3}, Reading{" -3", -3}, Reading{"$1f", 31},
        Reading{"$1F", 31}, Reading{"x10", 16}, Reading{"X10", 16}, Reading{"0x10", 16},
        Reading{"0X10", 16}, Reading{"-$1", -1}, Reading{"+x2", 2}, Reading{"$FFFFFFFF", -1},
        Reading{"$80000000", INT32_MIN}, Reading{"2147483647", INT32_MAX},
        Reading{"-2147483648", INT32_MIN}, Reading{"00000000000000000001", 1},
        // Not a number: the value is tried as part of a printer name instead.
        Reading{"", std::nullopt}, Reading{" ", std::nullopt}, Reading{"-", std::nullopt},
        Reading{"$", std::nullopt}, Reading{"x", std::nullopt}, Reading{"0x", std::nullopt},
        Reading{"1 ", std::nullopt}, Reading{"1a", std::nullopt}, Reading{"12x", std::nullopt},
        Reading{"\t1", std::nullopt}, Reading{"--1", std::nullopt}, Reading{"+-1", std::nullopt},
        Reading{"- 1", std::nullopt}, Reading{"$g", std::nullopt}, Reading{"1.0", std::nullopt},
        Reading{"2147483648", std::nullopt}, Reading{"-2147483649", std::nullopt},
        Reading{"$100000000", std::nullopt}, Reading{"laser", std::nullopt}));

TEST(ListPrinters, NumbersEveryPrinterFromZero) {
  struct Case {
    std::vector<std::string> names;
    std::string text;
  };
  const Case cases[] = {
      {{}, "Legal printers are as follows:\r\n"},
      {{"Alpha_Raw", "Office Laser/duplex"},
       "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n\t1\tOffice Laser/duplex\r\n"},
      // Control characters from a print server cannot drive the terminal.
      {{"Esc\x1b[2J\x7f", "Tab\tCR\rLF\n", "H\xc3\xa9\xff"},
       "Legal printers are as follows:\r\n\t0\tEsc?[2J?\r\n\t1\tTab?CR?LF?\r\n"
       "\t2\tH\xc3\xa9\xff\r\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    ListPrinters(out, vorn::testing::FixedPrinterList{c.names, -1});
    EXPECT_EQ(out.str(), c.text);
  }
}

}  // namespace
}  // namespace vorn::console
