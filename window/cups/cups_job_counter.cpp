#include "window/cups/cups_job_counter.h"

#include <cups/cups.h>

namespace vorn {
namespace {

// A server that does not answer within this time is asked again later.
constexpr int kConnectMilliseconds = 1000;
constexpr double kRequestSeconds = 1.0;

}  // namespace

std::optional<int> CupsJobCounter::ActiveJobs() {
  if (!FHttp) {
    FHttp.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectMilliseconds, nullptr));
    if (!FHttp) return std::nullopt;
    httpSetTimeout(FHttp.get(), kRequestSeconds, nullptr, nullptr);
  }
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(FHttp.get(), &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
  if (count > 0) cupsFreeJobs(count, jobs);
  if (count < 0 || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    FHttp.reset();  // connect afresh next time
    return std::nullopt;
  }
  return count;
}

}  // namespace vorn
