// Helper threads of the engine (reading ahead, writing behind) block every
// signal, so that an interrupting signal always reaches the thread that runs
// the print job and can stop it there.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace vorn {

// Starts a thread named name (at most 15 characters, for ps, top and
// debuggers) that runs run with every signal blocked; raises
// std::system_error when no thread can be started. The calling thread's
// mask is as it was either way.
template <class Run>
std::thread StartSignalBlockedThread(const char* name, Run&& run) {
  // A thread starts with the signal mask of the thread that starts it:
  // every signal blocked for that moment.
  sigset_t all, previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread thread([name, run = std::forward<Run>(run)]() mutable {
      ::pthread_setname_np(::pthread_self(), name);
      run();
    });
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
  } catch (...) {
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
}

}  // namespace vorn
