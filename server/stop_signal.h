// SIGTERM and SIGINT as the jobs see them. PAPPL 1.3 takes both signals in
// papplSystemRun with a handler of its own that only notes the time: the
// main loop then waits for the active jobs to end (for up to a minute), and
// papplSystemIsShutdown stays false, so a driver cannot tell. The signals'
// handlers are therefore wrapped once the loop has installed PAPPL's: the
// wrapper notes the stop for the jobs, then calls PAPPL's, so the server
// still stops as PAPPL stops it.
#pragma once

#include <pappl/pappl.h>

namespace vorn::server {

// Wraps the handlers as soon as the system's main loop runs; call before
// papplSystemRun.
void WatchStopSignals(pappl_system_t* system);

// True once the server was told to stop by a signal.
bool StopSignalled();

}  // namespace vorn::server
