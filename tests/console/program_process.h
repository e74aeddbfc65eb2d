// Runs a program as a child process: its standard input fed by the test, its
// standard output captured, its exit status kept. Standard error passes
// through to the test's own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vorn::testing {

struct ProgramRun {
  std::vector<std::string> argv;            // argv[0] is the program's path
  std::vector<std::string> environment = {};  // NAME=VALUE, over the test's own
  std::string workingDirectory = "";          // empty: the test's own
};

struct ProgramResult {
  std::string out;
  int status = -1;  // the exit status; 128 + N after signal N
};

class ProgramProcess {
 public:
  explicit ProgramProcess(const ProgramRun& run);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Reads standard output until it holds text (or ends); what was read so far.
  std::string ReadUntil(const std::string& text);
  void Write(const std::string& input);
  // Ends standard input, reads the rest of the output and waits for the exit.
  ProgramResult Finish();

 private:
  bool ReadSome();

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string out_;
};

// Runs to the end with input on standard input.
ProgramResult RunProgram(const ProgramRun& run, const std::string& input = "");

}  // namespace vorn::testing
