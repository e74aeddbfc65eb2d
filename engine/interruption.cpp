#include "engine/interruption.h"

#include <pthread.h>
#include <signal.h>

#include <array>
#include <type_traits>

namespace vorn {
namespace {

constexpr std::array<int, 4> kInterruptingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Non-zero while a print job is open.
volatile std::sig_atomic_t holding = 0;

// Ends the program by signal as if it had never been handled: the default
// action, delivered as soon as the signal is no longer blocked. Only
// async-signal-safe calls: the handler uses it too.
void EndBySignal(int signal) {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  ::raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void OnInterruptingSignal(int signal) {
  if (holding == 0) {
    EndBySignal(signal);
    return;
  }
  if (detail::recordedSignal == 0) detail::recordedSignal = signal;
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterruptingSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write blocked on a FIFO returns EINTR, and the write
  // loop looks at the recorded signal.
  action.sa_flags = 0;
  for (int signal : kInterruptingSignals) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

void BlockInterruptionInThisThread() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kInterruptingSignals) sigaddset(&signals, signal);
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void detail::RaiseInterrupted() { throw Interrupted(); }

int* InterruptionCancelFlag() {
  static_assert(std::is_same_v<std::sig_atomic_t, int>);
  return const_cast<int*>(&detail::recordedSignal);
}

void HoldInterruption() { holding = 1; }

void ReleaseInterruption() noexcept {
  holding = 0;
  // A signal that comes from here on ends the program in the handler.
  if (const int signal = detail::recordedSignal; signal != 0) EndBySignal(signal);
}

}  // namespace vorn
