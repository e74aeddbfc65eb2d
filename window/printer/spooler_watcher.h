// Watches the print server's job count from a thread of its own and posts a
// SpoolerStatusEvent to a window whenever the count changes, so the window's
// thread never waits for the server.
#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "window/printer/job_counter.h"

namespace vorn {

class SpoolerWatcher {
 public:
  // Starts at once; the first count the server gives is posted too, so the
  // window learns the count it starts with.
  SpoolerWatcher(std::unique_ptr<JobCounter> counter, QObject* window,
                 std::chrono::milliseconds interval = std::chrono::seconds(1));
  // Stops the thread and waits for it; no event is posted afterwards.
  ~SpoolerWatcher();

  SpoolerWatcher(const SpoolerWatcher&) = delete;
  SpoolerWatcher& operator=(const SpoolerWatcher&) = delete;

 private:
  void Run(std::stop_token stop);

  std::unique_ptr<JobCounter> FCounter;
  QObject* FWindow;
  std::chrono::milliseconds FInterval;
  std::mutex FMutex;
  std::condition_variable_any FWake;
  std::jthread FThread;  // last: starts after everything it uses
};

}  // namespace vorn
