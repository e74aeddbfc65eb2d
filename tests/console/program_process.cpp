#include "program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace vorn::testing {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The test's environment with the run's variables put over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::map<std::string, std::string> variables;
  auto put = [&variables](const std::string& entry) {
    std::size_t equals = entry.find('=');
    variables[entry.substr(0, equals)] = entry;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) put(*entry);
  for (const std::string& entry : overrides) put(entry);
  std::vector<std::string> merged;
  for (const auto& [name, entry] : variables) merged.push_back(entry);
  return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramProcess::ProgramProcess(const ProgramRun& run) {
  // A program that ends without reading its input must not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) Fail("pipe");
  std::vector<std::string> argv = run.argv;
  std::vector<std::string> environment = MergedEnvironment(run.environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> environmentPointers = Pointers(environment);
  pid_ = ::fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    if (!run.workingDirectory.empty() && ::chdir(run.workingDirectory.c_str()) != 0) ::_exit(126);
    ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  input_ = in[1];
  output_ = out[0];
}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (input_ >= 0) ::close(input_);
  if (output_ >= 0) ::close(output_);
}

bool ProgramProcess::ReadSome() {
  char buffer[4096];
  ssize_t got;
  do {
    got = ::read(output_, buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  out_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

std::string ProgramProcess::ReadUntil(const std::string& text) {
  while (out_.find(text) == std::string::npos && ReadSome()) {
  }
  return out_;
}

void ProgramProcess::Write(const std::string& input) {
  std::size_t done = 0;
  while (done < input.size()) {
    ssize_t put = ::write(input_, input.data() + done, input.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the program closed its input: nothing more to give
    done += static_cast<std::size_t>(put);
  }
}

ProgramResult ProgramProcess::Finish() {
  ::close(input_);
  input_ = -1;
  while (ReadSome()) {
  }
  int status = 0;
  if (::waitpid(pid_, &status, 0) != pid_) Fail("waitpid");
  pid_ = -1;
  ProgramResult result;
  result.out = out_;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProgramResult RunProgram(const ProgramRun& run, const std::string& input) {
  ProgramProcess process(run);
  process.Write(input);
  return process.Finish();
}

}  // namespace vorn::testing
