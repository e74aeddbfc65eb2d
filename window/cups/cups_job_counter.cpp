#include "window/cups/cups_job_counter.h"

#include <chrono>
#include <string>

namespace vorn {
namespace {

// A server that does not answer within this time is asked again later.
constexpr std::chrono::seconds kCountTimeout{1};

}  // namespace

std::optional<int> CupsJobCounter::ActiveJobs() {
  if (!FHttp) {
    std::string failure;
    FHttp = ConnectToPrintServer(failure, AfterInterruption::kGiveUp, kCountTimeout);
    if (!FHttp) return std::nullopt;
  }
  const CupsLibrary& cups = Cups();
  cups_job_t* jobs = nullptr;
  const int count = cups.cupsGetJobs2(FHttp.get(), &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
  if (count > 0) cups.cupsFreeJobs(count, jobs);
  if (count < 0 || cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    FHttp.reset();  // connect afresh next time
    return std::nullopt;
  }
  return count;
}

}  // namespace vorn
