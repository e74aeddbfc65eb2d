#include "server/job_runs.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace vorn::server {
namespace {

// Keyed by printer and job id, and kept after the run: a second run may
// begin after the first has ended. A few bytes a job.
using JobKey = std::pair<int, int>;

std::mutex runsMutex;
std::condition_variable runEnded;
std::map<JobKey, std::optional<bool>> runs;

JobKey KeyOf(pappl_job_t* job) {
  return {papplPrinterGetID(papplJobGetPrinter(job)), papplJobGetID(job)};
}

}  // namespace

bool BeginJobRun(pappl_job_t* job) {
  const std::lock_guard lock(runsMutex);
  const bool first = runs.emplace(KeyOf(job), std::nullopt).second;
  if (!first)
    papplLogJob(job, PAPPL_LOGLEVEL_WARN, "Started a second time; this run prints nothing.");
  return first;
}

void EndJobRun(pappl_job_t* job, bool printed) {
  {
    const std::lock_guard lock(runsMutex);
    runs[KeyOf(job)] = printed;
  }
  runEnded.notify_all();
}

bool FirstRunOutcome(pappl_job_t* job) {
  std::unique_lock lock(runsMutex);
  const JobKey key = KeyOf(job);
  runEnded.wait(lock, [&] { return runs[key].has_value(); });
  return *runs[key];
}

}  // namespace vorn::server
