// The console program against print servers that no cupsd is: one that
// accepts connections and never answers, and one that stops reading a job
// (each wait is bounded, the reason true, /listprinters an error), and one
// whose printer names hold control characters (shown as "?").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/printserver/fake_print_server.h"
#include "tests/reliability/console_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

using namespace std::chrono_literals;

const std::string kBanner = "\r\n   [son of VornList]\r\n";

ChildResult RunAgainst(const std::string& server, std::vector<std::string> parameters,
                       const std::string& workingDirectory = "") {
  ConsoleCall call;
  call.parameters = std::move(parameters);
  call.environment = {"CUPS_SERVER=" + server};
  call.workingDirectory = workingDirectory;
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

// A server that stops reading in the middle of a job (stopped, or hung):
// the upload is given up after the same 30 seconds, reported with the same
// reason, and the job is cancelled.
TEST(UnusualPrintServer, AServerThatStopsReadingAJobIsGivenUpAfterThirtySeconds) {
  testing::ScriptedPrintServer server({{"Stalling_Raw"}, true});
  testing::ScratchDir dir;
  std::ofstream(dir / "big.txt");
  std::filesystem::resize_file(dir / "big.txt", 4ull << 30);  // sparse
  const auto start = std::chrono::steady_clock::now();
  ChildResult result = RunAgainst(server.Address(), {"/p:0", "/f:big.txt"}, dir.Path());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 29s);
  EXPECT_LT(waited, 45s);
  EXPECT_EQ(result.status, 1);
  const std::string lines = kBanner +
                            "Printing on Stalling_Raw, printer number 0\r\n"
                            "filename: big.txt\r\nFound: " +
                            dir / "big.txt" + "\r\n";
  ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "EPrinter",
                            "Cannot reach the print server " + server.Address() + ": timed out"))
      << result.out;
  EXPECT_EQ(server.CancelledJobs(), std::vector<int>{testing::ScriptedPrintServer::kJobId});
}

TEST(UnusualPrintServer, ControlCharactersInPrinterNamesAreShownAsQuestionMarks) {
  // The server's default first; CUPS lists them sorted by name.
  testing::ScriptedPrintServer server(
      {{"Esc\x1b]0;title\aPrinter", "Line\r\nForged: yes", "Del\x7f"}, false});
  struct Case {
    std::vector<std::string> parameters;
    std::string out;  // after the banner
  };
  const Case cases[] = {
      {{"/listprinters"},
       "Legal printers are as follows:\r\n\t0\tDel?\r\n\t1\tEsc?]0;title?Printer\r\n"
       "\t2\tLine??Forged: yes\r\n"},
      {{"/f:missing.txt"},
       "Printing on Esc?]0;title?Printer, printer number 1\r\nfilename: missing.txt\r\n"
       "Cannot locate missing.txt. Sorry.\r\n"},
      {{"/p:forged", "/f:missing.txt"},
       "Printing on Line??Forged: yes, printer number 2\r\nfilename: missing.txt\r\n"
       "Cannot locate missing.txt. Sorry.\r\n"},
  };
  for (const Case& c : cases) {
    ChildResult result = RunAgainst(server.Address(), c.parameters);
    EXPECT_EQ(result.status, 0) << c.parameters[0];
    EXPECT_EQ(result.out, kBanner + c.out);
  }
}

// An 8-bit terminal takes bytes 0x9D and 0x9C as OSC and ST (a name that
// sets the window title); a UTF-8 one takes U+009D and U+009C so. Each is
// shown as "?" in the character set it is a control of; a UTF-8 name that
// is no control stays as it is.
TEST(UnusualPrintServer, C1ControlsInPrinterNamesAreShownAsQuestionMarks) {
  testing::ScriptedPrintServer server({{"Evil2\x9d"
                                        "2;PWNED\x9c",
                                        "Utf\xc2\x9d"
                                        "2;PWNED\xc2\x9c",
                                        "Z\xc3\xbcrich"},
                                       false});
  struct Case {
    std::string locale, out;
  };
  const Case cases[] = {
      {"LC_ALL=C", "\t0\tEvil2?2;PWNED?\r\n\t1\tUtf\xc2?2;PWNED\xc2?\r\n\t2\tZ\xc3\xbcrich\r\n"},
      {"LC_ALL=C.UTF-8", "\t0\tEvil2?2;PWNED?\r\n\t1\tUtf?2;PWNED?\r\n\t2\tZ\xc3\xbcrich\r\n"},
  };
  for (const Case& c : cases) {
    ConsoleCall call;
    call.parameters = {"/listprinters"};
    call.environment = {"CUPS_SERVER=" + server.Address(), c.locale};
    call.timeLimit = 120s;
    ChildResult result = RunChild(ConsoleRun(call));
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    EXPECT_EQ(result.status, 0) << c.locale;
    EXPECT_EQ(result.out, kBanner + "Legal printers are as follows:\r\n" + c.out) << c.locale;
  }
}

}  // namespace
}  // namespace vorn::reliability
