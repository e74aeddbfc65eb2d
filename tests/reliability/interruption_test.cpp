// Interruption of the built console program: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT during a listing to a file (PCL or PDF), to a FIFO whose reader stopped, to a
// queue of the test print server and to a server that stopped reading the
// job; SIGXFSZ past the file size limit; and a signal with no job open.
// Every interrupted run ends by its signal, prints no error report and
// leaves no file and no job behind.
//
// The program runs without the clock wrapper here, so that the signals
// reach it and its exit status is its own.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/printserver/fake_print_server.h"
#include "tests/printserver/print_server.h"
#include "tests/reliability/console_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ScratchDir;

struct InterruptingSignal {
  int number;
  const char* name;
};
constexpr InterruptingSignal kSignals[] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The number of the system call the process sleeps in (1 write, 7 poll),
// -1 when it runs or is gone.
int SleepingIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  return in >> number && number != "running" ? std::stoi(number) : -1;
}

// True once the process has slept in that call at every look for a
// quarter of a second: it waits there, rather than passing through.
bool WaitUntilWaitingIn(pid_t pid, int call) {
  return WaitFor(
      [&] {
        for (int look = 0; look < 5; ++look) {
          if (SleepingIn(pid) != call) return false;
          std::this_thread::sleep_for(50ms);
        }
        return true;
      },
      60s);
}

// The names in dir, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class Interruption : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sparse: gigabytes of NUL bytes that take no disk, and a listing far
    // too long to end before the signal.
    std::ofstream(dir / "big.txt");
    fs::resize_file(dir / "big.txt", 4ull << 30);
    // NUL takes no column on paper, so a page of them never ends: 8 MiB of
    // lines first, whose pages a PDF grows by too.
    std::fstream big(dir / "big.txt", std::ios::in | std::ios::out | std::ios::binary);
    const std::string line = std::string(63, 'x') + "\n";
    for (std::size_t at = 0; at < (8u << 20); at += line.size()) big << line;
  }

  ConsoleCall Call(std::vector<std::string> parameters) const {
    ConsoleCall call;
    call.parameters = std::move(parameters);
    call.workingDirectory = dir.Path();
    call.atFixedTime = false;
    call.limits = {{RLIMIT_CORE, 0}};  // SIGQUIT dumps no core into dir
    return call;
  }

  // Sends signal to the running child and collects it: it must end by that
  // signal, having printed its lines up to "Found: " and nothing after.
  ChildResult Interrupt(Child& child, const InterruptingSignal& signal,
                        const std::string& linesUpToFound) {
    EXPECT_EQ(::kill(child.Pid(), signal.number), 0);
    ChildResult result = child.Finish();
    EXPECT_FALSE(result.timedOut) << signal.name;
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    EXPECT_EQ(result.status, 128 + signal.number) << signal.name << "\n" << result.out;
    EXPECT_EQ(result.out, linesUpToFound) << signal.name;
    return result;
  }

  ScratchDir dir;
};

TEST_F(Interruption, EverySignalDuringAListingToAFileLeavesNoFile) {
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const InterruptingSignal& signal : kSignals) {
    // A new file, PCL or PDF: the signal comes once the file, still
    // unnamed, has grown.
    for (const char* output : {"out.pcl", "out.pdf"}) {
      Child child(ConsoleRun(Call({"/f:big.txt", std::string("/o:") + output})));
      ASSERT_TRUE(WaitFor([&] { return WritesInto(child.Pid(), dir.Path(), {"big.txt"}); }, 60s))
          << signal.name << " " << output;
      Interrupt(child, signal, LinesUpToFound(output, "big.txt", dir / "big.txt"));
      EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"big.txt", "fifo"}))
          << signal.name << " " << output;
    }
    // A FIFO whose reader takes nothing: the signal comes while the write
    // is blocked, and must end it.
    {
      const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      Child child(ConsoleRun(Call({"/f:big.txt", "/o:fifo"})));
      ASSERT_TRUE(WaitUntilWaitingIn(child.Pid(), 1)) << signal.name;
      Interrupt(child, signal, LinesUpToFound("fifo", "big.txt", dir / "big.txt"));
      ::close(reader);
      EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"big.txt", "fifo"})) << signal.name;
    }
  }
}

TEST_F(Interruption, EverySignalDuringAJobLeavesNoJobInTheQueue) {
  const testing::TestPrintServer server = testing::TestPrintServer::FromEnvironment();
  const std::size_t received = server.ReceivedJobCount(testing::kPlotterRaw);
  for (const InterruptingSignal& signal : kSignals) {
    ASSERT_TRUE(server.PendingJobs().empty());
    Child child(ConsoleRun(Call({"/p:Plotter_Raw", "/f:big.txt"})));
    // The job exists on the server once it appears there; the document is
    // then on its way.
    ASSERT_TRUE(WaitFor([&] { return !server.PendingJobs().empty(); }, 60s)) << signal.name;
    std::this_thread::sleep_for(200ms);
    Interrupt(child, signal,
              "\r\n   [son of VornList]\r\nPrinting on Plotter_Raw, printer number 2\r\n"
              "filename: big.txt\r\nFound: " +
                  dir / "big.txt" + "\r\n");
    EXPECT_TRUE(server.PendingJobs().empty()) << signal.name << ": the job was left in the queue";
    const auto finished = server.FinishedJobs();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.back().state, "canceled") << signal.name;
    EXPECT_EQ(finished.back().title, "big.txt");
  }
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(server.ReceivedJobCount(testing::kPlotterRaw), received) << "a cancelled job printed";
}

TEST_F(Interruption, ASignalWhileTheServerStopsReadingTheJobActsWithinASecond) {
  // The server stops reading the document: the upload waits inside libcups
  // until the signal. The job is then cancelled over a new connection.
  testing::ScriptedPrintServer server({{"Stalling_Raw"}, true});
  ConsoleCall call = Call({"/p:0", "/f:big.txt"});
  call.environment = {"CUPS_SERVER=" + server.Address()};
  Child child(ConsoleRun(call));
  ASSERT_TRUE(WaitUntilWaitingIn(child.Pid(), 7)) << child.Finish().out;
  ASSERT_EQ(server.Operations().back(), IPP_OP_SEND_DOCUMENT);
  const auto sent = std::chrono::steady_clock::now();
  Interrupt(child, {SIGINT, "SIGINT"},
            "\r\n   [son of VornList]\r\nPrinting on Stalling_Raw, printer number 0\r\n"
            "filename: big.txt\r\nFound: " +
                dir / "big.txt" + "\r\n");
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 3s);
  EXPECT_EQ(server.CancelledJobs(), std::vector<int>{testing::ScriptedPrintServer::kJobId});
}

TEST_F(Interruption, WithNoJobOpenASignalActsAtOnce) {
  // At the prompt, and while the printer list waits for a silent server.
  testing::SilentPrintServer silent;
  struct Case {
    std::string name;
    std::vector<std::string> parameters;
    std::vector<std::string> environment;
    std::string shown;  // what the program has shown when it waits
  };
  const Case cases[] = {
      {"prompt", {"/o:out.pcl"}, {}, "Enter filename: "},
      {"printer list", {"/listprinters"}, {"CUPS_SERVER=" + silent.Address()}, ""},
  };
  for (const Case& c : cases) {
    ConsoleCall call = Call(c.parameters);
    call.environment = c.environment;
    Child child(ConsoleRun(call));
    ASSERT_TRUE(child.ReadUntil(c.shown).ends_with(c.shown)) << c.name;
    ASSERT_TRUE(WaitUntilWaitingIn(child.Pid(), c.shown.empty() ? 7 : 0)) << c.name;
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(child.Pid(), SIGTERM), 0);
    ChildResult result = child.Finish();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s) << c.name;
    EXPECT_EQ(result.status, 128 + SIGTERM) << c.name;
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"big.txt"}) << c.name;
  }
}

TEST_F(Interruption, AFilePastTheSizeLimitFailsWithTheUsualReport) {
  // SIGXFSZ would end the program without a word; the write fails instead.
  ConsoleCall call = Call({"/f:text.txt", "/o:out.pcl"});
  call.limits.push_back({RLIMIT_FSIZE, 1 << 20});
  std::string text;
  for (int line = 0; line < 40000; ++line) text += "a line of text to make the listing grow\n";
  std::ofstream(dir / "text.txt") << text;
  ChildResult result = RunChild(ConsoleRun(call));
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 1);
  const std::string lines = LinesUpToFound("out.pcl", "text.txt", dir / "text.txt");
  ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "Exception",
                            "Cannot write out.pcl: File too large @ WriteData"))
      << result.out;
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"big.txt", "text.txt"}));
}

}  // namespace
}  // namespace vorn::reliability
