#include "server/stop_signal.h"

#include <atomic>
#include <csignal>
#include <ctime>

namespace vorn::server {
namespace {

std::atomic<bool> stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

struct sigaction papplTerm = {};
struct sigaction papplInt = {};

void OnStopSignal(int signal) {
  stopSignalled.store(true);
  const struct sigaction& pappl = signal == SIGTERM ? papplTerm : papplInt;
  if (pappl.sa_handler != SIG_DFL && pappl.sa_handler != SIG_IGN) pappl.sa_handler(signal);
}

void Wrap(int signal, struct sigaction& pappl) {
  struct sigaction ours = {};
  ours.sa_handler = OnStopSignal;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  sigaction(signal, &ours, &pappl);
}

// A timer callback, run by the main loop after papplSystemRun has set its
// handlers; once.
bool WrapHandlers(pappl_system_t*, void*) {
  Wrap(SIGTERM, papplTerm);
  Wrap(SIGINT, papplInt);
  return false;
}

}  // namespace

void WatchStopSignals(pappl_system_t* system) {
  papplSystemAddTimerCallback(system, std::time(nullptr), 0, WrapHandlers, nullptr);
}

bool StopSignalled() { return stopSignalled.load(); }

}  // namespace vorn::server
