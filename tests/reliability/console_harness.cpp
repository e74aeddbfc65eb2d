#include "tests/reliability/console_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace vorn::reliability {
namespace {

constexpr const char* kFixedTime = "2003-03-05 14:07:00";

}  // namespace

reference::Moment FixedMoment() { return {2003, 3, 5, 3, 14, 7}; }

ChildRun ConsoleRun(const ConsoleCall& call) {
  ChildRun run;
  if (call.asUnprivilegedUser)
    run.argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  if (call.atFixedTime) run.argv.insert(run.argv.end(), {"/usr/bin/faketime", kFixedTime});
  run.argv.push_back(call.asUnprivilegedUser ? testing::CopyForEveryone(VORNPRINT_PROGRAM)
                                             : std::string(VORNPRINT_PROGRAM));
  run.argv.insert(run.argv.end(), call.parameters.begin(), call.parameters.end());
  std::string sanitizerOptions;
  if (call.atFixedTime)
    sanitizerOptions = testing::SanitizerOptionsUnderFaketime();
  else if (const char* inherited = std::getenv("ASAN_OPTIONS"))
    sanitizerOptions = inherited;
  if (!call.sanitizerOptions.empty()) sanitizerOptions += ":" + call.sanitizerOptions;
  run.environment = {"TZ=UTC", "LC_ALL=C", "ASAN_OPTIONS=" + sanitizerOptions};
  if (const std::string server = testing::ServerForEveryone();
      call.asUnprivilegedUser && !server.empty())
    run.environment.push_back(server);
  run.environment.insert(run.environment.end(), call.environment.begin(), call.environment.end());
  run.workingDirectory = call.workingDirectory;
  run.timeLimit = call.timeLimit;
  run.limits = call.limits;
  run.inputFile = call.inputFile;
  return run;
}

std::string LinesUpToFound(const std::string& output, const std::string& fileName,
                           const std::string& fullPath) {
  return "\r\n   [son of VornList]\r\nPrinting to file " + output + "\r\nfilename: " + fileName +
         "\r\nFound: " + fullPath + "\r\n";
}

bool IsErrorReport(const std::string& actual, const std::string& type, const std::string& message) {
  std::string expectedTail = message + (message.ends_with(".") ? "" : ".") + "\r\n\r\n";
  if (!actual.ends_with(expectedTail)) return false;
  std::string head = actual.substr(0, actual.size() - expectedTail.size());
  static const std::regex kReportLine(
      "Exception [A-Za-z]+ in module VornPrint at [0-9A-F]{8}\\.\r\n");
  return std::regex_match(head, kReportLine) && head.find(" " + type + " ") == 9;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ExpectedConsoleListing(const std::string& content, const std::string& fullPath) {
  std::string bytes;
  // On the tests' Letter, as the program lays it out.
  reference::Settings settings;
  settings.portraitWidthDots = reference::kLetterWidthDots[0];
  settings.landscapeWidthDots = reference::kLetterWidthDots[1];
  for (const auto& w : reference::ExpectedWrites(content, settings, fullPath, FixedMoment()))
    bytes += w;
  return bytes;
}

bool SanitizerReported(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error") != std::string::npos;
}

bool WritesInto(pid_t pid, const std::string& folder, const std::vector<std::string>& except) {
  namespace fs = std::filesystem;
  std::error_code gone;
  const fs::path real = fs::weakly_canonical(folder, gone);
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
    std::error_code unreadable;
    // An unnamed file shows as "FOLDER/#INODE (deleted)".
    const fs::path to = fs::read_symlink(entry.path(), unreadable);
    struct stat info;
    if (unreadable || to.parent_path() != real ||
        std::find(except.begin(), except.end(), to.filename()) != except.end())
      continue;
    if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
      return true;
  }
  return false;
}

}  // namespace vorn::reliability
