// Interruption by SIGINT, SIGTERM, SIGHUP or SIGQUIT.
//
// With no print job open these signals act as they always do: the program
// ends at once, and there is nothing to clean up. While a job is open (from
// the start of StartJob to the end of EndJob or AbandonJob) the handler only
// records the signal. The engine notices it where it moves data or waits:
// where a spooler leaves its buffer, where the reader refills and at EndJob it
// raises Interrupted; in the print server's wait callback it makes libcups
// give up the wait, and the failed request raises. Either way the job is
// abandoned on the way out (the temporary file removed, the server's job
// cancelled), and when the job is released the program ends by the signal
// with its usual status. So an interrupted run prints no error report and
// leaves nothing behind.
#pragma once

#include <csignal>
#include <exception>

namespace vorn {

// Handles the four signals as above (a signal the program was started
// ignoring stays ignored, as nohup and background jobs expect) and ignores
// SIGXFSZ, so that a write past the file size limit fails with "File too
// large" like any other write error. Once per program, at start.
void InstallSignalHandlers();

// Keeps the four signals from the calling thread, so that they reach the
// thread that runs the print job (a blocked write there returns EINTR).
void BlockInterruptionInThisThread();

// What the engine raises when it notices a recorded signal.
class Interrupted final : public std::exception {
 public:
  const char* what() const noexcept override { return "Interrupted by a signal"; }
};

namespace detail {
// The signal recorded while a job was open; 0 when none, kCancelled for a
// front end's Cancel. An int, as libcups
// takes it for the cancel flag of its connection waits.
inline volatile std::sig_atomic_t recordedSignal = 0;
inline constexpr std::sig_atomic_t kCancelled = -1;
[[noreturn]] void RaiseInterrupted();
}  // namespace detail

// True once a signal came while a job was open.
inline bool InterruptionRecorded() { return detail::recordedSignal != 0; }

// Raises Interrupted when a signal came while a job was open.
inline void CheckInterruption() {
  if (InterruptionRecorded()) [[unlikely]]
    detail::RaiseInterrupted();
}

// A front end's Cancel: the open job, and every job started until
// ClearCancel, stops as it would for a signal (Interrupted, the job
// abandoned), but the program goes on. A signal that comes meanwhile still
// ends it.
void RequestCancel();
void ClearCancel();
bool CancelRequested();

// The flag for libcups's "cancel" parameters: non-zero once a signal came.
int* InterruptionCancelFlag();

// StartJob calls HoldInterruption before it creates anything; every way out
// of the job (EndJob, AbandonJob, a StartJob that fails) calls
// ReleaseInterruption after its clean-up. Jobs on several threads hold it
// together: a signal recorded meanwhile ends the program when the last of
// them is released, by that signal.
void HoldInterruption();
void ReleaseInterruption() noexcept;

}  // namespace vorn
