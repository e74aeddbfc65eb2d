// The console program against a print server that accepts connections and
// never answers: the wait is bounded, the reason true, the printer list an
// error.
#include <gtest/gtest.h>

#include <chrono>

#include "console_harness.h"
#include "fake_print_server.h"

namespace vorn::reliability {
namespace {

using namespace std::chrono_literals;

const std::string kBanner = "\r\n   [son of VornList]\r\n";

ChildResult RunAgainst(const std::string& server, std::vector<std::string> parameters) {
  ConsoleCall call;
  call.parameters = std::move(parameters);
  call.environment = {"CUPS_SERVER=" + server};
  call.timeLimit = 120s;
  ChildResult result = RunChild(ConsoleRun(call));
  EXPECT_FALSE(result.timedOut) << "the program hung";
  EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
  return result;
}

// The real bound, once: the program waits the full 30 seconds, no less, and
// then reports the server as unreachable because it timed out.
TEST(UnusualPrintServer, ASilentServerIsGivenUpAfterThirtySeconds) {
  testing::SilentPrintServer silent;
  const auto start = std::chrono::steady_clock::now();
  ChildResult result = RunAgainst(silent.Address(), {"/listprinters"});
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 29s);
  EXPECT_LT(waited, 45s);
  EXPECT_EQ(result.status, 1);
  ASSERT_TRUE(result.out.starts_with(kBanner)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(kBanner.size()), "EPrinter",
                            "Cannot reach the print server " + silent.Address() + ": timed out"))
      << result.out;
}

}  // namespace
}  // namespace vorn::reliability
