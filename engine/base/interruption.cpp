#include "engine/base/interruption.h"

#include <pthread.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <type_traits>

namespace vorn {
namespace {

constexpr std::array<int, 4> kInterruptingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The print jobs open now, on any thread. Read in the signal handler, so
// it must be lock-free.
std::atomic<int> holding{0};
static_assert(std::atomic<int>::is_always_lock_free);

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
  if (holding.load() == 0) {
    EndBySignal(signal);
    return;
  }
  if (detail::recordedSignal <= 0) detail::recordedSignal = signal;
  // The last job, released on another thread meanwhile, may have looked
  // for a signal before this one was recorded.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (holding.load() == 0) EndBySignal(detail::recordedSignal);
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

void HoldInterruption() { ++holding; }

void ReleaseInterruption() noexcept {
  // A signal that comes after the last release ends the program in the
  // handler; one recorded before ends it here.
  if (--holding != 0) return;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (const int signal = detail::recordedSignal; signal > 0) EndBySignal(signal);
}

void RequestCancel() {
  if (detail::recordedSignal == 0) detail::recordedSignal = detail::kCancelled;
}

void ClearCancel() {
  if (detail::recordedSignal == detail::kCancelled) detail::recordedSignal = 0;
}

bool CancelRequested() { return detail::recordedSignal == detail::kCancelled; }

}  // namespace vorn
