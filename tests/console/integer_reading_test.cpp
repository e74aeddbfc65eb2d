// The printer number of "/p:" reads like the Pascal runtime's 32-bit
// integer: every accepted spelling, and what falls back to a name.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "console/integer_reading.h"

namespace vorn::console {
namespace {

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
        Reading{"0", 0}, Reading{"7", 7}, Reading{"007", 7}, Reading{"   12", 12},
        Reading{"+5", 5}, Reading{"-0", 0}, Reading{"-3", -3}, Reading{" -3", -3},
        Reading{"$1f", 31}, Reading{"$1F", 31}, Reading{"x10", 16}, Reading{"X10", 16},
        Reading{"0x10", 16}, Reading{"0X10", 16}, Reading{"-$1", -1}, Reading{"+x2", 2},
        Reading{"$FFFFFFFF", -1}, Reading{"$80000000", INT32_MIN},
        Reading{"2147483647", INT32_MAX}, Reading{"-2147483648", INT32_MIN},
        Reading{"00000000000000000001", 1},
        // Not a number: the value is tried as part of a printer name instead.
        Reading{"", std::nullopt}, Reading{" ", std::nullopt}, Reading{"-", std::nullopt},
        Reading{"$", std::nullopt}, Reading{"x", std::nullopt}, Reading{"0x", std::nullopt},
        Reading{"1 ", std::nullopt}, Reading{"1a", std::nullopt}, Reading{"12x", std::nullopt},
        Reading{"\t1", std::nullopt}, Reading{"--1", std::nullopt}, Reading{"+-1", std::nullopt},
        Reading{"- 1", std::nullopt}, Reading{"$g", std::nullopt}, Reading{"1.0", std::nullopt},
        Reading{"2147483648", std::nullopt}, Reading{"-2147483649", std::nullopt},
        Reading{"$100000000", std::nullopt}, Reading{"laser", std::nullopt}));

}  // namespace
}  // namespace vorn::console
