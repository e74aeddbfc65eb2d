// The preview window on a long listing: how soon its first page shows, how
// long the page index takes, whether the window keeps answering meanwhile
// (the longest gap between two turns of its event loop, and how long a page
// turn takes while the index is made), and the memory it holds.
//
//   preview_bench FILE
//
// Runs on Qt's offscreen platform unless another is set. A report, not a
// test: it asserts nothing.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"
#include "window/preview/preview_window.h"

namespace {

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Resident memory now and at its peak, in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1000;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The processor time the calling thread has used, in ms.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Each turn of the event loop: the wall time since the last turn, and the
// processor time the window's thread spent in it. A long gap with little
// processor time is the machine, not the window, being busy.
struct Turns {
  std::vector<double> gaps;
  std::vector<double> cpu;
};

// Spins the event loop until done() holds.
template <class Done>
void Spin(Done done, Turns& turns) {
  QElapsedTimer turn;
  turn.start();
  double cpu = ThreadCpuMs();
  while (!done()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double now = ThreadCpuMs();
    turns.gaps.push_back(Ms(turn));
    turns.cpu.push_back(now - cpu);
    turn.restart();
    cpu = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview_bench FILE\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  vorn::SystemClock clock;
  vorn::PosixFileOpener files;
  vorn::PreviewSettings settings;
  settings.options.Variant = vorn::ListingVariant::Window;
  vorn::FillLayoutFromTable(true, false, settings.layout);
  settings.paper = *vorn::PaperByName("letter");

  vorn::PreviewWindow preview(clock, files);
  preview.resize(860, 760);
  const double residentBefore = ResidentMb();
  QElapsedTimer opened;
  opened.start();
  preview.Open(QString::fromLocal8Bit(argv[1]), settings);
  Turns loop;
  Spin([&] { return preview.PageDrawn() || preview.Indexed(); }, loop);
  const double firstPage = Ms(opened);
  const std::size_t pagesAtFirst = preview.PageCount();

  // Page turns while the index is made: Next, then wait for its image.
  std::vector<double> turns;
  while (!preview.Indexed()) {
    QElapsedTimer turn;
    turn.start();
    if (preview.CurrentPage() + 1 < preview.PageCount()) {
      preview.actNextPage->trigger();
      Spin([&] { return preview.PageDrawn(); }, loop);
      turns.push_back(Ms(turn));
    }
    Spin([&] { return preview.Indexed() || Ms(turn) >= 50; }, loop);
  }
  const double indexed = Ms(opened);
  const double residentIndexed = ResidentMb();

  // The last page.
  QElapsedTimer last;
  last.start();
  preview.actLastPage->trigger();
  Spin([&] { return preview.PageDrawn(); }, loop);
  const double lastPage = Ms(last);

  std::printf("file                      %s\n", argv[1]);
  std::printf("first page shown          %.0f ms (%zu pages found by then)\n", firstPage,
              pagesAtFirst);
  std::printf("index complete            %.0f ms, %zu pages\n", indexed, preview.PageCount());
  // The first turn shows the window (the platform's fonts are loaded then),
  // whatever it shows.
  const double showing = loop.gaps.front();
  loop.gaps.erase(loop.gaps.begin());
  loop.cpu.erase(loop.cpu.begin());
  std::printf("showing the window        %.1f ms (the first turn of the event loop)\n", showing);
  std::printf(
      "event loop gaps after it  median %.2f ms, 99th percentile %.2f ms, longest %.1f ms (%zu "
      "turns)\n",
      Percentile(loop.gaps, 0.5), Percentile(loop.gaps, 0.99), Percentile(loop.gaps, 1),
      loop.gaps.size());
  std::printf(
      "window's thread per turn  99th percentile %.2f ms, longest %.1f ms of processor time\n",
      Percentile(loop.cpu, 0.99), Percentile(loop.cpu, 1));
  std::printf("page turns while indexing median %.1f ms, longest %.1f ms (%zu turns)\n",
              Percentile(turns, 0.5), Percentile(turns, 1), turns.size());
  std::printf("last page after the index %.1f ms\n", lastPage);
  std::printf("resident memory           %.1f MB before, %.1f MB indexed, peak %.1f MB\n",
              residentBefore, residentIndexed, PeakMb());
  return 0;
}
