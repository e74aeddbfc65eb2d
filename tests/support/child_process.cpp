#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vorn::testing {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::map<std::string, std::string> variables;
  auto put = [&variables](const std::string& entry) {
    variables[entry.substr(0, entry.find('='))] = entry;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) put(*entry);
  for (const auto& entry : overrides) put(entry);
  std::vector<std::string> merged;
  for (const auto& [name, entry] : variables) merged.push_back(entry);
  return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool ReadInto(int fd, std::string& text) {
  char buffer[65536];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  return got < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

Child::Child(const ChildRun& run, std::size_t stdoutPipeFill) {
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    Fail("pipe");
  if (stdoutPipeFill > 0) {
    int size = ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    if (size < 0) Fail("F_SETPIPE_SZ");
    std::string filler(stdoutPipeFill, '#');
    if (::write(out[1], filler.data(), filler.size()) != static_cast<ssize_t>(filler.size()))
      Fail("filling the pipe");
  }
  std::vector<std::string> argv = run.argv;
  std::vector<std::string> environment = MergedEnvironment(run.environment);
  auto argvPointers = Pointers(argv);
  auto environmentPointers = Pointers(environment);
  deadline_ = std::chrono::steady_clock::now() + run.timeLimit;
  pid_ = ::fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    // A group of its own, so that a wrapper's children end with it.
    ::setpgid(0, 0);
    // The test ignores SIGPIPE; the program must meet it as it would anywhere.
    ::signal(SIGPIPE, SIG_DFL);
    const int input =
        run.inputFile.empty() ? in[0] : ::open(run.inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) ::_exit(124);
    ::dup2(input, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (!run.workingDirectory.empty() && ::chdir(run.workingDirectory.c_str()) != 0) ::_exit(126);
    for (const ResourceLimit& limit : run.limits) {
      const rlimit value{limit.value, limit.value};
      if (::setrlimit(limit.resource, &value) != 0) ::_exit(125);
    }
    ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  ::fcntl(out_, F_SETFL, O_NONBLOCK);
  ::fcntl(err_, F_SETFL, O_NONBLOCK);
}

Child::~Child() {
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_, err_})
    if (fd >= 0) ::close(fd);
}

bool Child::Ended() const {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

// Moves what the child wrote into the texts; false once both outputs ended
// or the time is up.
bool Child::Pump(int timeoutMs) {
  if (out_ < 0 && err_ < 0) return false;
  if (std::chrono::steady_clock::now() >= deadline_) {
    timedOut_ = true;
    return false;
  }
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  int ready = ::poll(fds, 2, timeoutMs);
  if (ready < 0 && errno != EINTR) Fail("poll");
  if (fds[0].revents != 0 && !ReadInto(out_, outText_)) {
    ::close(out_);
    out_ = -1;
  }
  if (fds[1].revents != 0 && !ReadInto(err_, errText_)) {
    ::close(err_);
    err_ = -1;
  }
  return true;
}

namespace {

// The process and its descendants (a wrapper such as faketime runs the
// program as its child).
void Family(pid_t pid, std::vector<pid_t>& out) {
  out.push_back(pid);
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child;
  while (children >> child) Family(child, out);
}

}  // namespace

bool Child::WaitUntilBlockedOnOutput() {
  // /proc/PID/syscall starts with the number of the call the process sleeps
  // in and its first argument: write (1) to descriptor 1.
  while (std::chrono::steady_clock::now() < deadline_) {
    std::vector<pid_t> family;
    Family(pid_, family);
    for (pid_t pid : family) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
      std::string number, fd;
      in >> number >> fd;
      if (number == "1" && fd == "0x1") return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  timedOut_ = true;
  return false;
}

std::string Child::ReadUntil(const std::string& text) {
  while (outText_.find(text) == std::string::npos && Pump(100)) {
  }
  return outText_;
}

void Child::Write(const std::string& input) {
  std::size_t done = 0;
  while (done < input.size()) {
    ssize_t put = ::write(in_, input.data() + done, input.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the child does not read: nothing more to give
    done += static_cast<std::size_t>(put);
  }
}

ChildResult Child::Finish() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  while (Pump(100)) {
  }
  ChildResult result;
  int status = 0;
  rusage usage{};
  if (timedOut_) {
    ::kill(-pid_, SIGKILL);
    result.timedOut = true;
  }
  if (::wait4(pid_, &status, 0, &usage) != pid_) Fail("wait4");
  pid_ = -1;
  result.out = outText_;
  result.err = errText_;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakResidentKiB = usage.ru_maxrss;
  return result;
}

ChildResult RunChild(const ChildRun& run, const std::string& input) {
  Child child(run);
  child.Write(input);
  return child.Finish();
}

namespace {

class CopiesForEveryone {
 public:
  ~CopiesForEveryone() {
    for (const auto& [path, copy] : copies_) {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(copy).parent_path(), ignored);
    }
  }

  const std::string& Of(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = copies_.find(path);
    if (found != copies_.end()) return found->second;
    std::string folder = (std::filesystem::temp_directory_path() / "vorn-program-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) Fail("mkdtemp");
    using std::filesystem::perms;
    const perms everyone = perms::owner_all | perms::group_read | perms::group_exec |
                           perms::others_read | perms::others_exec;
    std::filesystem::permissions(folder, everyone);
    const std::string copy = folder + "/" + std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, copy);
    std::filesystem::permissions(copy, everyone);
    return copies_.emplace(path, copy).first->second;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> copies_;
};

}  // namespace

const std::string& CopyForEveryone(const std::string& path) {
  static CopiesForEveryone copies;
  return copies.Of(path);
}

std::string ServerForEveryone() {
  const char* server = std::getenv("CUPS_SERVER");
  if (server == nullptr) return {};
  std::string value = server;
  if (value.starts_with("/")) {
    char resolved[PATH_MAX];
    if (::realpath(server, resolved) != nullptr) value = resolved;
  }
  return "CUPS_SERVER=" + value;
}

std::string SanitizerOptionsUnderFaketime() {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string options = inherited != nullptr ? inherited : "";
  if (!options.empty()) options += ":";
  return options + "verify_asan_link_order=0";
}

}  // namespace vorn::testing
