// The spooler watcher: job counts from its own thread, posted to the window
// as spooler-status events when they change, and nothing after it stops.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "tests/window/support/fixed_capabilities.h"
#include "window/cups/cups_job_counter.h"
#include "window/printer/RTavPrintDef.h"
#include "window/printer/spooler_status_event.h"
#include "window/printer/spooler_watcher.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;

// Answers the given counts one per query, then the last one for ever.
class ScriptedCounter final : public JobCounter {
 public:
  explicit ScriptedCounter(std::deque<std::optional<int>> answers) : FAnswers(std::move(answers)) {}

  std::optional<int> ActiveJobs() override {
    std::lock_guard lock(FMutex);
    std::optional<int> answer = FAnswers.front();
    if (FAnswers.size() > 1) FAnswers.pop_front();
    return answer;
  }

 private:
  std::mutex FMutex;
  std::deque<std::optional<int>> FAnswers;
};

class CountingWindow : public QWidget {
 public:
  QList<int> counts;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == SpoolerStatusEvent::EventType())
      counts << static_cast<SpoolerStatusEvent*>(e)->JobCount();
    return QWidget::event(e);
  }
};

// Runs the window's event loop until the window holds n counts or time runs out.
void WaitForCounts(const CountingWindow& window, qsizetype n) {
  QElapsedTimer clock;
  clock.start();
  while (window.counts.size() < n && clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SpoolerWatcher, PostsEachChangedCountOnce) {
  CountingWindow window;
  {
    SpoolerWatcher watcher(std::make_unique<ScriptedCounter>(std::deque<std::optional<int>>{
                               std::nullopt, 2, 2, std::nullopt, 2, 0, 0, 5}),
                           &window, 2ms);
    WaitForCounts(window, 3);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(window.counts, QList<int>({2, 0, 5}));
}

TEST(SpoolerWatcher, StopsWithTheChooser) {
  testing::FixedPrinters world{{"Alpha_Raw"}, 0, {}};
  CountingWindow window;
  QList<int> heard;
  {
    // A count that changes on every query.
    std::deque<std::optional<int>> answers;
    for (int i = 0; i < 100000; ++i) answers.push_back(i % 2);
    TPrinterDefinition chooser{*world.printer, &window,
                               std::make_unique<ScriptedCounter>(std::move(answers))};
    QObject::connect(&chooser, &TPrinterDefinition::OnJobCountChange,
                     [&] { heard << chooser.JobCount(); });
    WaitForCounts(window, 1);
  }
  ASSERT_FALSE(heard.isEmpty());
  QCoreApplication::processEvents();  // what was posted before the stop
  const qsizetype delivered = window.counts.size();
  const auto until = std::chrono::steady_clock::now() + 1500ms;
  while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents();
  EXPECT_EQ(window.counts.size(), delivered);  // nothing after the chooser went
}

TEST(SpoolerWatcher, NeverHoldsUpTheWindowsThread) {
  // A server that takes long to answer.
  class SlowCounter final : public JobCounter {
   public:
    std::optional<int> ActiveJobs() override {
      std::this_thread::sleep_for(300ms);
      return 1;
    }
  };
  CountingWindow window;
  const auto start = std::chrono::steady_clock::now();
  {
    SpoolerWatcher watcher(std::make_unique<SlowCounter>(), &window, 1ms);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);  // a query takes 300
    WaitForCounts(window, 1);
  }
  EXPECT_EQ(window.counts, QList<int>({1}));
}

// The watcher's thread asks again a second later; the query must end soon.
TEST(CupsJobCounter, AnUnreachableServerGivesNoCountAndNoWait) {
  const QByteArray socket = QByteArray(::testing::TempDir().c_str()) + "/no-print-server/cups.sock";
  qputenv("CUPS_SERVER", socket);
  std::optional<int> count = 7;
  const auto start = std::chrono::steady_clock::now();
  // A thread of its own, as the watcher's: CUPS reads the server per thread.
  std::thread([&] { count = CupsJobCounter().ActiveJobs(); }).join();
  EXPECT_FALSE(count.has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace vorn
