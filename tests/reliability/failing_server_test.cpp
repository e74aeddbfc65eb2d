// The console program against a print server that fails: not running, a
// queue that rejects jobs, a queue deleted between the choice and the open,
// the server killed in the middle of a large job, and a printer that refuses
// connections for a while.
//
// Runs under a private server of its own (the reliability_printserver
// fixture): its queues are deleted, added and its server killed and started
// again here, which no other test's server must suffer.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/printserver/print_server.h"
#include "tests/reliability/console_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vorn::testing::TestPrintServer;

// Runs an administration command of the print server; its output on failure.
std::string Admin(const std::vector<std::string>& argv) {
  ChildRun run;
  run.argv = argv;
  run.timeLimit = 60s;
  ChildResult result = RunChild(run);
  return result.status == 0 ? "" : argv[0] + " failed: " + result.out + result.err;
}

bool SchedulerRunning() {
  ChildRun run;
  run.argv = {"/usr/bin/lpstat", "-r"};
  run.environment = {"LC_ALL=C"};
  run.timeLimit = 10s;
  return RunChild(run).out == "scheduler is running\n";
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A loopback port with nothing listening on it: connections are refused.
int UnusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

class FailingPrintServer : public ::testing::Test {
 protected:
  void SetUp() override {
    small = dir + "/small.txt";
    std::ofstream(small) << "a small listing\r\nof two lines\r\n";
  }

  ChildResult Run(std::vector<std::string> parameters, std::vector<std::string> environment = {},
                  std::chrono::seconds limit = 120s) {
    ConsoleCall call;
    call.parameters = std::move(parameters);
    call.environment = std::move(environment);
    call.workingDirectory = dir;
    call.timeLimit = limit;
    ChildResult result = RunChild(ConsoleRun(call));
    EXPECT_FALSE(result.timedOut) << "the program hung";
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    return result;
  }

  // The lines of a printed run on queue, up to "Found: ". The queue's number
  // depends on the queues there are; it is the position in the server's list.
  std::string LinesUpToFound(const std::string& queue, const std::string& name,
                             const std::string& path) {
    return "\r\n   [son of VornList]\r\nPrinting on " + queue + ", printer number " +
           std::to_string(IndexOf(queue)) + "\r\nfilename: " + name + "\r\nFound: " + path + "\r\n";
  }

  static int IndexOf(const std::string& queue) {
    ChildRun run;
    run.argv = {"/usr/bin/lpstat", "-e"};
    run.timeLimit = 10s;
    std::istringstream names(RunChild(run).out);
    std::vector<std::string> queues;
    for (std::string name; std::getline(names, name);) queues.push_back(name);
    std::sort(queues.begin(), queues.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return static_cast<int>(std::find(queues.begin(), queues.end(), queue) - queues.begin());
  }

  // Prints the small file on queue and waits for its printer to receive it.
  void ExpectPrinted(const std::string& queue) {
    std::size_t before = server.ReceivedJobCount(queue);
    ChildResult result = Run({"/p:" + queue, "/f:small.txt"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, LinesUpToFound(queue, "small.txt", small));
    ASSERT_TRUE(WaitFor([&] { return server.ReceivedJobCount(queue) > before; }, 60s));
    auto jobs = server.ReceivedJobs(queue);
    EXPECT_EQ(jobs.size(), before + 1) << "a job more than the one printed";
    EXPECT_EQ(jobs.back(), ExpectedConsoleListing(ReadFile(small), small));
  }

  // Starts the killed server again as the fixture started it; the fixture's
  // stop step ends it by the process id recorded here.
  void RestartServer(const std::string& state, const std::string& pidFile, pid_t killed) {
    // Gone, or a zombie that nobody reaps: either way it serves no more.
    auto ended = [killed] {
      std::ifstream stat("/proc/" + std::to_string(killed) + "/stat");
      std::string pid, name, state;
      return !(stat >> pid >> name >> state) || state == "Z";
    };
    EXPECT_TRUE(WaitFor(ended, 30s));
    pid_t restarted = ::fork();
    ASSERT_GE(restarted, 0);
    if (restarted == 0) {
      ::setsid();
      int log = ::open((server.Dir() + "/run/cupsd.log").c_str(),
                       O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      ::dup2(null, 0);
      ::dup2(log, 1);
      ::dup2(log, 2);
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (state + "/cupsd.conf").c_str(), "-s",
              (state + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::ofstream(pidFile) << restarted << "\n";
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  testing::ScratchDir scratch;
  const std::string dir = scratch.Path();
  std::string small;
};

TEST_F(FailingPrintServer, ServerNotRunning) {
  // No socket at all, and a socket that nobody listens on any more.
  const std::string stale = dir + "/stale.sock";
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", stale.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  struct Case {
    std::string socket, reason;
  };
  const Case cases[] = {{dir + "/none/cups.sock", "No such file or directory"},
                        {stale, "Connection refused"}};
  for (const auto& c : cases)
    for (const auto& parameters : {std::vector<std::string>{"/f:small.txt"},
                                   std::vector<std::string>{"/p:Alpha_Raw", "/f:small.txt"}}) {
      ChildResult result = Run(parameters, {"CUPS_SERVER=" + c.socket});
      EXPECT_EQ(result.status, 1);
      const std::string report = result.out.substr(result.out.find("Exception "));
      EXPECT_TRUE(IsErrorReport(report, "EPrinter",
                                "Cannot reach the print server " + c.socket + ": " + c.reason))
          << result.out;
    }
}

TEST_F(FailingPrintServer, QueueRejectingJobs) {
  const auto finishedBefore = server.FinishedJobs().size();
  server.RejectJobs(testing::kRejectRaw);
  ChildResult result = Run({"/p:Reject_Raw", "/f:small.txt"});
  server.AcceptJobs(testing::kRejectRaw);
  EXPECT_EQ(result.status, 1);
  const std::string lines = LinesUpToFound("Reject_Raw", "small.txt", small);
  ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), "Exception",
                            "StartDocPrinter() API failed @ StartJob: Destination "
                            "\"Reject_Raw\" is not accepting jobs."))
      << result.out;
  // Nothing was queued, not even a job that was cancelled.
  EXPECT_TRUE(server.PendingJobs().empty());
  EXPECT_EQ(server.FinishedJobs().size(), finishedBefore);
  ExpectPrinted(testing::kRejectRaw);
}

TEST_F(FailingPrintServer, QueueDeletedBetweenChoiceAndOpen) {
  // A queue of this test only, chosen by name; while the program waits at
  // its prompt for the file name, the queue is deleted.
  const std::string port = std::to_string(UnusedPort());
  ASSERT_EQ(
      Admin({"/usr/sbin/lpadmin", "-p", "Doomed_Raw", "-v", "socket://127.0.0.1:" + port, "-E"}),
      "");
  ConsoleCall call;
  call.parameters = {"/p:doomed"};
  call.workingDirectory = dir;
  call.timeLimit = 60s;
  Child child(ConsoleRun(call));
  const std::string shown = child.ReadUntil("Enter filename: ");
  ASSERT_TRUE(shown.ends_with("Enter filename: ")) << shown;
  EXPECT_NE(shown.find("Printing on Doomed_Raw, printer number "), std::string::npos) << shown;
  ASSERT_EQ(Admin({"/usr/sbin/lpadmin", "-x", "Doomed_Raw"}), "");
  child.Write("small.txt\n");
  ChildResult result = child.Finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 1);
  const std::string found = "Found: " + small + "\r\n";
  ASSERT_NE(result.out.find(found), std::string::npos) << result.out;
  EXPECT_TRUE(IsErrorReport(result.out.substr(result.out.find(found) + found.size()), "Exception",
                            "OpenPrinter()=False @ StartJob with PrinterName:'Doomed_Raw'"))
      << result.out;
  EXPECT_TRUE(server.PendingJobs().empty());
}

TEST_F(FailingPrintServer, ServerKilledInTheMiddleOfALargeJob) {
  const std::string large = dir + "/large.txt";
  {
    std::ofstream out(large, std::ios::binary);
    const std::string line(99, 'L');
    for (int i = 0; i < 500000; ++i) out << line << "\n";  // 50 MB
  }
  const std::size_t receivedBefore = server.ReceivedJobCount(testing::kPlotterRaw);
  const std::string state = fs::read_symlink(server.Dir() + "/state");
  const std::string pidFile = server.Dir() + "/run/cupsd.pid";
  auto serverProcess = [&] {
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    return pid;
  };
  // The server keeps its queues in memory and writes them out now and then:
  // stopped in order once, it has them on disk and finds them again after
  // the kill below.
  pid_t cupsd = serverProcess();
  ASSERT_GT(cupsd, 0);
  ASSERT_EQ(::kill(cupsd, SIGTERM), 0);
  RestartServer(state, pidFile, cupsd);
  ASSERT_TRUE(WaitFor(SchedulerRunning, 30s));

  ConsoleCall call;
  call.parameters = {"/p:Plotter_Raw", "/f:large.txt"};
  call.workingDirectory = dir;
  call.timeLimit = 300s;
  Child child(ConsoleRun(call));
  // The server spools the document as it arrives (in a file of its own
  // until the document is complete): once a few megabytes are there, the
  // job is under way.
  auto spooledBytes = [&] {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(state + "/spool", error)) {
      std::uintmax_t size = entry.file_size(error);  // files come and go meanwhile
      if (!error) bytes = std::max(bytes, size);
    }
    return bytes;
  };
  ASSERT_TRUE(WaitFor([&] { return spooledBytes() > 5'000'000; }, 240s));
  cupsd = serverProcess();
  const bool sending = !child.Ended();
  ASSERT_EQ(::kill(cupsd, SIGKILL), 0);
  ChildResult result = child.Finish();
  RestartServer(state, pidFile, cupsd);
  EXPECT_TRUE(sending) << "the program had ended before the server was killed";
  EXPECT_FALSE(result.timedOut);
  EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
  EXPECT_EQ(result.status, 1);
  const std::string found = "Found: " + large + "\r\n";
  ASSERT_NE(result.out.find(found), std::string::npos) << result.out;
  const std::string report = result.out.substr(result.out.find(found) + found.size());
  EXPECT_TRUE(IsErrorReport(report, "Exception", "WritePrinter() API failed @ WriteData") ||
              IsErrorReport(report, "Exception", "EndDocPrinter() API failed @ EndJob"))
      << report;
  ASSERT_TRUE(WaitFor(SchedulerRunning, 30s));

  // The server may keep the interrupted job, without its document, as not
  // completed: nobody could cancel it while the server was gone. It must
  // never reach the printer.
  const auto leftovers = server.PendingJobs();
  EXPECT_LE(leftovers.size(), 1u);
  for (const auto& job : leftovers) {
    EXPECT_EQ(job.queue, testing::kPlotterRaw);
    EXPECT_EQ(job.title, "large.txt");
  }

  // The next run prints, and the broken job never reaches the printer.
  ExpectPrinted(testing::kPlotterRaw);
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(server.ReceivedJobCount(testing::kPlotterRaw), receivedBefore + 1);
  for (const auto& job : leftovers)
    EXPECT_EQ(Admin({"/usr/bin/cancel", std::to_string(job.id)}), "");
}

// Accepts one connection on port and keeps what it receives.
class LatePrinter {
 public:
  explicit LatePrinter(int port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             ::listen(listener_, 1) == 0;
    if (bound_) thread_ = std::thread([this] { Serve(); });
  }
  ~LatePrinter() {
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  bool Bound() const { return bound_; }
  bool Done() const { return done_; }
  const std::string& Received() const { return received_; }

 private:
  void Serve() {
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(connection, buffer, sizeof buffer)) > 0)
      received_.append(buffer, static_cast<std::size_t>(got));
    ::close(connection);
    done_ = true;
  }

  int listener_ = -1;
  bool bound_ = false;
  std::atomic<bool> done_ = false;
  std::string received_;
  std::thread thread_;
};

TEST_F(FailingPrintServer, PrinterRefusingConnectionsGetsTheJobLater) {
  const int port = UnusedPort();
  ASSERT_EQ(Admin({"/usr/sbin/lpadmin", "-p", "Late_Raw", "-v",
                   "socket://127.0.0.1:" + std::to_string(port), "-E"}),
            "");
  ChildResult result = Run({"/p:Late_Raw", "/f:small.txt"});
  // The job is the server's now: the run succeeded.
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("Printing on Late_Raw, printer number "), std::string::npos);
  auto lateJobs = [&] {
    int count = 0;
    for (const auto& job : server.PendingJobs()) count += job.queue == "Late_Raw";
    return count;
  };
  EXPECT_EQ(lateJobs(), 1);
  std::this_thread::sleep_for(2s);  // the printer refuses for a while
  EXPECT_EQ(lateJobs(), 1) << "the job was given up while the printer refused";
  {
    LatePrinter printer(port);
    ASSERT_TRUE(printer.Bound());
    // The socket backend retries a refused connection after some seconds.
    EXPECT_TRUE(WaitFor([&] { return printer.Done(); }, 120s));
    EXPECT_TRUE(WaitFor([&] { return lateJobs() == 0; }, 30s));
    EXPECT_EQ(printer.Received(), ExpectedConsoleListing(ReadFile(small), small));
  }
  EXPECT_EQ(Admin({"/usr/sbin/lpadmin", "-x", "Late_Raw"}), "");
}

}  // namespace
}  // namespace vorn::reliability
