// Counts the print server's jobs not completed yet, over a connection of its
// own with short time limits, so it can run on the spooler watcher's thread.
#pragma once

#include "cups/cups_server.h"
#include "window/printer/job_counter.h"

namespace vorn {

class CupsJobCounter final : public JobCounter {
 public:
  std::optional<int> ActiveJobs() override;

 private:
  PrintServerConnection FHttp;
};

}  // namespace vorn
