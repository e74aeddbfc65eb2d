// Counts the print server's jobs that are not completed yet.
#pragma once

#include <optional>

namespace vorn {

class JobCounter {
 public:
  virtual ~JobCounter() = default;
  // The number of jobs still pending, held or printing; nothing when the
  // server cannot tell. Called off the window's thread; must not take long.
  virtual std::optional<int> ActiveJobs() = 0;
};

}  // namespace vorn
