#include "tests/console/vornprint_runner.h"

#include <unistd.h>

#include <cstdlib>

#include "tests/reliability/engine_harness.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace vorn::testing {
namespace {

constexpr const char* kFixedTime = "2026-03-04 17:05:00";
FixedClock FixedTime() { return FixedClock(2026, 3, 4, 17, 5); }

}  // namespace

std::string BuiltVornPrint() { return VORNPRINT_PROGRAM; }

ChildRun FixedTimeRun(const VornPrintCall& call) {
  ChildRun run;
  if (call.asUnprivilegedUser && ::geteuid() == 0)
    run.argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  run.argv.insert(run.argv.end(), {"/usr/bin/faketime", kFixedTime});
  const std::string program = call.program.empty() ? BuiltVornPrint() : call.program;
  run.argv.push_back(call.asUnprivilegedUser ? CopyForEveryone(program) : program);
  run.argv.insert(run.argv.end(), call.parameters.begin(), call.parameters.end());
  run.environment = {"TZ=UTC", "LC_ALL=C", "ASAN_OPTIONS=" + SanitizerOptionsUnderFaketime()};
  if (const std::string server = ServerForEveryone(); call.asUnprivilegedUser && !server.empty())
    run.environment.push_back(server);
  run.environment.insert(run.environment.end(), call.environment.begin(), call.environment.end());
  run.workingDirectory = call.workingDirectory;
  return run;
}

ChildResult RunVornPrintProgram(const VornPrintCall& call, const std::string& input) {
  return RunChild(FixedTimeRun(call), input);
}

std::string ExpectedListing(const std::string& path, const ListingOptions& options,
                            std::array<int, 2> paperWidthDots) {
  return reference::ExpectedJob(ReadWholeFile(path), options, path,
                                reference::MomentOf(FixedTime()), paperWidthDots);
}

std::string ExpectedListingOf(const std::string& text, const std::string& path,
                              const ListingOptions& options) {
  return reference::ExpectedJob(text, options, path, reference::MomentOf(FixedTime()));
}

}  // namespace vorn::testing
