// A program run as a child process with a time limit: standard input given,
// standard output and standard error captured apart, the exit status and the
// child's peak resident memory kept. A child that outlives its limit is
// killed and reported as timed out, so no test can hang on it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vorn::testing {

// A resource limit that the child runs under (setrlimit, soft and hard).
struct ResourceLimit {
  int resource;  // RLIMIT_FSIZE, RLIMIT_CORE, ...
  rlim_t value;
};

struct ChildRun {
  std::vector<std::string> argv;              // argv[0] is the program's path
  std::vector<std::string> environment = {};  // NAME=VALUE, over the test's own
  std::string workingDirectory = "";          // empty: the test's own
  std::chrono::seconds timeLimit{60};
  std::vector<ResourceLimit> limits = {};
  std::string inputFile = "";  // standard input; empty: a pipe the test writes
};

struct ChildResult {
  std::string out, err;
  int status = -1;  // the exit status; 128 + N after signal N
  bool timedOut = false;
  long peakResidentKiB = 0;
};

class Child {
 public:
  // stdoutPipeFill: when not 0, standard output is a pipe of the smallest
  // size, already holding this many bytes, so that the child's first write
  // to it blocks until the test drains it.
  explicit Child(const ChildRun& run, std::size_t stdoutPipeFill = 0);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // True once the child has ended (it is reaped only by Finish).
  bool Ended() const;
  // True once the child is blocked writing to its standard output (waits at
  // most the run's time limit).
  bool WaitUntilBlockedOnOutput();
  // Reads standard output until it holds text, or it ends, or time runs out.
  std::string ReadUntil(const std::string& text);
  void Write(const std::string& input);
  // Ends standard input, collects the rest and waits for the exit.
  ChildResult Finish();

 private:
  bool Pump(int timeoutMs);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  std::string outText_, errText_;
  std::chrono::steady_clock::time_point deadline_;
  bool timedOut_ = false;
};

ChildResult RunChild(const ChildRun& run, const std::string& input = "");

// A copy of the program at path that any user may run: the build may lie
// under a home folder of mode 0700, which another user cannot enter. Made
// once per path, in a folder of its own under the system's temporary folder,
// removed when the test program ends. The copy keeps the program's file name.
const std::string& CopyForEveryone(const std::string& path);

// The print server's socket as another user may reach it: CUPS_SERVER, when
// it names a socket path, with the links on the way resolved (a test server's
// socket lies under the build folder, which may be a home folder of mode
// 0700, and links to the server's own folder under /tmp). Empty when
// CUPS_SERVER is not set; for a run's environment, "CUPS_SERVER=...".
std::string ServerForEveryone();

// The test's AddressSanitizer options, with leave for a preloaded library
// (faketime's) to load ahead of the sanitizer's runtime: the value for
// ASAN_OPTIONS of a child run under faketime.
std::string SanitizerOptionsUnderFaketime();

}  // namespace vorn::testing
