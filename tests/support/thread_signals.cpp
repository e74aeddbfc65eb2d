#include "tests/support/thread_signals.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>

namespace vorn::testing {

std::vector<std::uint64_t> BlockedSignalsOfThreadsNamed(const std::string& name) {
  std::vector<std::uint64_t> masks;
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return masks;
  while (dirent* entry = ::readdir(tasks)) {
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    std::string comm;
    std::getline(std::ifstream(task + "/comm"), comm);
    if (comm != name) continue;
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigBlk:")) masks.push_back(std::stoull(line.substr(7), nullptr, 16));
  }
  ::closedir(tasks);
  return masks;
}

std::vector<std::uint64_t> WaitForThreadsNamed(const std::string& name) {
  std::vector<std::uint64_t> masks;
  for (int tries = 0; tries < 1000 && masks.empty(); ++tries) {
    masks = BlockedSignalsOfThreadsNamed(name);
    if (masks.empty()) ::usleep(1000);
  }
  return masks;
}

std::string UnblockedSignalsIn(std::uint64_t mask) {
  std::string unblocked;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1})
    if ((mask & (std::uint64_t{1} << (signal - 1))) == 0)
      unblocked += (unblocked.empty() ? "" : " ") + std::to_string(signal);
  return unblocked;
}

bool CallingThreadBlocks(int signal) {
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

}  // namespace vorn::testing
