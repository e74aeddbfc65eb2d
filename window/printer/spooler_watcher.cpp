#include "window/printer/spooler_watcher.h"

#include <QCoreApplication>
#include <optional>

#include "engine/base/interruption.h"
#include "window/printer/spooler_status_event.h"

namespace vorn {

SpoolerWatcher::SpoolerWatcher(std::unique_ptr<JobCounter> counter, QObject* window,
                               std::chrono::milliseconds interval)
    : FCounter(std::move(counter)),
      FWindow(window),
      FInterval(interval),
      FThread([this](std::stop_token stop) { Run(std::move(stop)); }) {}

SpoolerWatcher::~SpoolerWatcher() {
  FThread.request_stop();
  FThread.join();
}

void SpoolerWatcher::Run(std::stop_token stop) {
  // An interrupting signal must reach the window's thread, which runs the
  // print job: there it stops a blocked write (EINTR) at once.
  BlockInterruptionInThisThread();
  std::optional<int> last;
  std::unique_lock lock(FMutex);
  while (!stop.stop_requested()) {
    lock.unlock();
    const std::optional<int> count = FCounter->ActiveJobs();
    if (count && count != last && !stop.stop_requested()) {
      last = count;
      QCoreApplication::postEvent(FWindow, new SpoolerStatusEvent(*count));
    }
    lock.lock();
    FWake.wait_for(lock, stop, FInterval, [] { return false; });
  }
}

}  // namespace vorn
