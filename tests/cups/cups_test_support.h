// Helpers shared by the tests that print through the test print server.
#pragma once

#include <chrono>
#include <string>

#include "tests/support/error_of.h"
#include "tests/support/scratch_dir.h"

namespace vorn::testing {

// How long a job may take to pass through the print server to the printer.
inline constexpr std::chrono::seconds kJobTimeout{60};

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool hadValue_;
  std::string oldValue_;
};

}  // namespace vorn::testing
