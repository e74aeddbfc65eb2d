// One run of each job. PAPPL 1.3 can start a job twice: a client's request
// and the end of the previous job both look for the next job to start, and
// both start it before its thread marks it as processing (the log shows
// "Starting job N." twice). The second run must neither print the job again
// nor touch the first run's state: it waits for the first run's end and
// reports its outcome.
#pragma once

#include <pappl/pappl.h>

namespace vorn::server {

// True for the first run of the job, which then calls EndJobRun.
bool BeginJobRun(pappl_job_t* job);

// The first run's outcome, for a second run that waits for it.
void EndJobRun(pappl_job_t* job, bool printed);

// For a second run: waits for the first run's end; its outcome.
bool FirstRunOutcome(pappl_job_t* job);

}  // namespace vorn::server
