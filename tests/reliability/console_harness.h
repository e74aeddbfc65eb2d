// Running the built VornPrint program as a child process at a fixed time, and
// what its standard output must look like.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/reliability/reference_listing.h"
#include "tests/support/child_process.h"

namespace vorn::reliability {

using testing::Child;
using testing::ChildResult;
using testing::ChildRun;
using testing::ResourceLimit;
using testing::RunChild;

// The moment the program's clock is fixed to (UTC), in the model's terms.
reference::Moment FixedMoment();

struct ConsoleCall {
  std::vector<std::string> parameters;
  std::string workingDirectory;
  std::vector<std::string> environment;
  bool asUnprivilegedUser = false;  // uid and gid 65534, no groups
  std::string sanitizerOptions;     // added to the test's own ASAN_OPTIONS
  std::chrono::seconds timeLimit{60};
  // False: the program is the child itself, at the real time, with no clock
  // wrapper in between, so that a signal sent to the child reaches it.
  bool atFixedTime = true;
  std::vector<ResourceLimit> limits = {};
  std::string inputFile = "";  // standard input; empty: what the test writes
};

ChildRun ConsoleRun(const ConsoleCall& call);

// The banner and the lines up to "Found: ", for a run that prints to a file.
std::string LinesUpToFound(const std::string& output, const std::string& fileName,
                           const std::string& fullPath);
// The last-chance report for an error of type with message; the program's
// eight hexadecimal digits are matched by whatever they are in actual.
bool IsErrorReport(const std::string& actual, const std::string& type, const std::string& message);

std::string ReadFile(const std::string& path);
// The listing the model expects for a file in the console program's default
// options, at the fixed moment.
std::string ExpectedConsoleListing(const std::string& content, const std::string& fullPath);
// A sanitizer's report on standard error.
bool SanitizerReported(const std::string& err);
// True when the process pid has a file in folder open that holds bytes and
// is none of except: its output file, named or not, has begun to grow.
bool WritesInto(pid_t pid, const std::string& folder, const std::vector<std::string>& except);

}  // namespace vorn::reliability
