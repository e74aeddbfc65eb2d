// The fixed texts: the usage text and the error report.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/texts.h"
#include "engine/base/vorn_error.h"
#include "tests/console/usage_text.h"

namespace vorn::console {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

TEST(ShowUsage, WritesThePinnedText) {
  std::ostringstream out;
  ShowUsage(out);
  EXPECT_EQ(out.str(), vorn::testing::kUsageText);
}

// The pinned text itself: its given 31 lines, then a blank line and three
// on the job options; lone line feeds where the blank lines are.
TEST(ShowUsage, Writes31LinesWithLoneLineFeedsForBlankLines) {
  const std::vector<std::string> lines = SplitLines(vorn::testing::kUsageText);
  ASSERT_EQ(lines.size(), 35u);
  const std::vector<std::size_t> blank = {1, 5, 8, 11, 14, 19, 22, 27, 32};  // 1-based
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    const bool isBlank = std::find(blank.begin(), blank.end(), number) != blank.end();
    if (isBlank)
      EXPECT_EQ(lines[number - 1], "\n") << "line " << number;
    else
      EXPECT_EQ(lines[number - 1].find('\n'), std::string::npos) << "line " << number;
  }
  EXPECT_EQ(lines[1], "syntax: VornPrint [-option, /option.. /p:printer /f:filename]");
  EXPECT_EQ(lines[23], "  eg /f:\"C:\\Profram Files\\My File.Ext\"");
  EXPECT_EQ(lines[30], "the first file found.");
  EXPECT_EQ(lines[32], "Job options: /copies:N (1 to 999), /sides:one, /sides:long or");
}

template <class Raise>
VornError Caught(Raise raise) {
  try {
    raise();
  } catch (const VornError& error) {
    return error;
  }
  throw std::logic_error("nothing was raised");
}

std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

TEST(WriteErrorReport, NamesTypeModuleAndPlaceAndEndsTheMessageWithAFullStop) {
  const VornError noDefault =
      Caught([] { RaisePrinterError("There is no default printer currently selected"); });
  const VornError withStop = Caught([] { RaiseInOutError("Cannot open x: Gone."); });
  ASSERT_NE(noDefault.Address(), withStop.Address()) << "different places, different codes";
  struct Case {
    std::exception_ptr error;
    std::string report;
  };
  const Case cases[] = {
      {std::make_exception_ptr(noDefault),
       "Exception EPrinter in module VornPrint at " + Hex8(noDefault.Address()) +
           ".\r\nThere is no default printer currently selected.\r\n\r\n"},
      {std::make_exception_ptr(withStop), "Exception EInOutError in module VornPrint at " +
                                              Hex8(withStop.Address()) +
                                              ".\r\nCannot open x: Gone.\r\n\r\n"},
      {std::make_exception_ptr(std::runtime_error("vector::at")),
       "Exception Exception in module VornPrint at 00000000.\r\nvector::at.\r\n\r\n"},
      {std::make_exception_ptr(std::runtime_error("Cannot open a\x1b]0;x\a\r\nb")),
       "Exception Exception in module VornPrint at 00000000.\r\nCannot open a?]0;x???b.\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    out << "before\r\n";
    WriteErrorReport(out, c.error, "VornPrint");
    EXPECT_EQ(out.str(), "before\r\n" + c.report);
  }
}

}  // namespace
}  // namespace vorn::console
