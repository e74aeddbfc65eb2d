// The raw spool job's state table: every operation in every state, and the
// failure rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/base/interruption.h"
#include "engine/base/vorn_error.h"
#include "engine/job/uprnraw.h"
#include "tests/support/error_of.h"
#include "tests/support/recording_spooler.h"

namespace vorn {
namespace {

using testing::RecordingSpooler;

std::string MessageOf(const std::function<void()>& action) {
  return testing::ErrorOf(action, kException);
}

void Write(const std::string& bytes) {
  UPrnRaw::WriteData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

class UPrnRawTest : public ::testing::Test {
 protected:
  void TearDown() override { UPrnRaw::AbandonJob(); }
  RecordingSpooler spooler;
};

TEST_F(UPrnRawTest, IdleRefusesWritesAndIgnoresEnds) {
  EXPECT_EQ(MessageOf([] { Write("x"); }), "no print job @ WriteData");
  UPrnRaw::EndPage();
  UPrnRaw::EndJob();
  UPrnRaw::EndJob();
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_TRUE(spooler.calls.empty());
}

TEST_F(UPrnRawTest, FullJobMakesTheSpoolerCallsInOrder) {
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  Write("ab");
  Write("");
  UPrnRaw::EndPage();
  UPrnRaw::EndJob();
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_EQ(spooler.writes, (std::vector<std::string>{"ab", ""}));
  EXPECT_EQ(spooler.calls,
            (std::vector<std::string>{"Open:Laser", "StartDoc:VornPrint Job", "StartPage",
                                      "EndPage", "EndPage", "EndDoc", "Close"}));
}

TEST_F(UPrnRawTest, SecondStartJobLeavesTheFirstJobUsable) {
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  RecordingSpooler other;
  EXPECT_EQ(MessageOf([&] { UPrnRaw::StartJob(other, "Other", "Doc"); }),
            "StartJob already called @ StartJob");
  EXPECT_TRUE(other.calls.empty());
  Write("still");
  UPrnRaw::EndJob();
  EXPECT_EQ(spooler.Bytes(), "still");
  EXPECT_EQ(spooler.completedDocuments, 1);
}

TEST_F(UPrnRawTest, UnknownPrinterLeavesTheUnitIdleAndRetryable) {
  spooler.knownPrinters = {"Laser"};
  EXPECT_EQ(MessageOf([&] { UPrnRaw::StartJob(spooler, "No Such", "VornPrint Job"); }),
            "OpenPrinter()=False @ StartJob with PrinterName:'No Such'");
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_EQ(MessageOf([] { Write("x"); }), "no print job @ WriteData");
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  EXPECT_TRUE(UPrnRaw::JobOpen());
}

TEST_F(UPrnRawTest, RefusedDocumentIsReportedAndReleased) {
  spooler.refuseDocument = true;
  EXPECT_EQ(MessageOf([&] { UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job"); }),
            "StartDocPrinter() API failed @ StartJob");
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_FALSE(spooler.open);
}

TEST_F(UPrnRawTest, RefusedWriteKeepsTheJobOpen) {
  spooler.failAtWrite = 2;
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  Write("one");
  EXPECT_EQ(MessageOf([] { Write("two"); }), "WritePrinter() API failed @ WriteData");
  EXPECT_TRUE(UPrnRaw::JobOpen());
  spooler.failAtWrite = 0;
  Write("three");
  UPrnRaw::EndJob();
  EXPECT_EQ(spooler.Bytes(), "onethree");
}

TEST_F(UPrnRawTest, RefusedEndOfDocumentIsReportedAndTheJobAbandoned) {
  spooler.failAtEndDoc = true;
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  EXPECT_EQ(MessageOf([] { UPrnRaw::EndJob(); }), "EndDocPrinter() API failed @ EndJob");
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_EQ(spooler.abandoned, 1);
}

TEST_F(UPrnRawTest, AbandonJobCancelsAnOpenJobAndIsHarmlessWithout) {
  UPrnRaw::AbandonJob();
  EXPECT_TRUE(spooler.calls.empty());
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  Write("half");
  UPrnRaw::AbandonJob();
  EXPECT_FALSE(UPrnRaw::JobOpen());
  EXPECT_EQ(spooler.abandoned, 1);
  EXPECT_EQ(spooler.completedDocuments, 0);
  UPrnRaw::StartJob(spooler, "Other", "VornPrint Job");
  EXPECT_EQ(spooler.printerName, "Other");
}

// The window program makes a preview's listing on a thread of its own while
// its own thread prints: each thread's job goes to its own spooler, and
// neither is refused as a second job.
TEST_F(UPrnRawTest, EachThreadHasAJobOfItsOwn) {
  UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
  Write("main ");
  RecordingSpooler other;
  std::thread([&other] {
    EXPECT_FALSE(UPrnRaw::JobOpen());
    UPrnRaw::StartJob(other, "Preview", "VornPrint Job");
    Write("other");
    UPrnRaw::EndJob();
  }).join();
  EXPECT_TRUE(UPrnRaw::JobOpen());
  Write("job");
  UPrnRaw::EndJob();
  EXPECT_EQ(spooler.Bytes(), "main job");
  EXPECT_EQ(other.Bytes(), "other");
  EXPECT_EQ(spooler.completedDocuments, 1);
  EXPECT_EQ(other.completedDocuments, 1);
}

// A spooler during whose OpenPrinter a SIGTERM comes, as it may while a
// print server is slow to answer. It tells on standard error what it does.
class SignalledSpooler final : public Spooler {
 public:
  bool knowsPrinter = true;
  bool takesDocument = true;

  bool OpenPrinter(const std::string&) override {
    ::raise(SIGTERM);
    return knowsPrinter;
  }
  void StartDoc(const std::string&, const std::string&) override {
    if (!takesDocument) RaiseStartDocRefused();
  }
  void StartPage() override {}
  void EndPage() override {}
  void EndDoc() override { std::fputs("handed over\n", stderr); }
  void ClosePrinter() override { std::fputs("cleaned up\n", stderr); }
  void Abandon() override { std::fputs("cleaned up\n", stderr); }

 protected:
  void WriteSlow(const char*, std::int32_t) override {}
};

// With the program's signal handling, a signal that comes while a job is
// open ends the program by that signal on every way out of the job, after
// the clean-up and before anything is handed over; with no job open it ends
// the program at once.
TEST(UPrnRawInterruption, ASignalWaitsForTheCleanUpOnEveryWayOutOfAJob) {
  struct Case {
    const char* name;
    std::function<void(SignalledSpooler&)> run;
    const char* cleanUp;  // what standard error shows before the end
  };
  const Case cases[] = {
      {"no job open", [](SignalledSpooler&) { ::raise(SIGTERM); }, ""},
      {"unknown printer",
       [](SignalledSpooler& spooler) {
         spooler.knowsPrinter = false;
         UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
       },
       ""},
      {"refused document",
       [](SignalledSpooler& spooler) {
         spooler.takesDocument = false;
         UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
       },
       "cleaned up\n"},
      {"next write",
       [](SignalledSpooler& spooler) {
         UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
         try {
           Write("x");
         } catch (const Interrupted&) {
           UPrnRaw::AbandonJob();
         }
       },
       "cleaned up\n"},
      {"end of the job",
       [](SignalledSpooler& spooler) {
         UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
         UPrnRaw::EndJob();
       },
       "cleaned up\n"},
      {"a job still open on another thread",
       [](SignalledSpooler& spooler) {
         // The other job is open before the signal and released after this
         // thread's: the end waits for it.
         std::mutex mutex;
         std::condition_variable changed;
         int step = 0;
         std::thread other([&] {
           BlockInterruptionInThisThread();
           RecordingSpooler recording;
           UPrnRaw::StartJob(recording, "Preview", "VornPrint Job");
           std::unique_lock lock(mutex);
           step = 1;
           changed.notify_all();
           changed.wait(lock, [&] { return step == 2; });
           UPrnRaw::AbandonJob();
           std::fputs("other released\n", stderr);
         });
         {
           std::unique_lock lock(mutex);
           changed.wait(lock, [&] { return step == 1; });
         }
         UPrnRaw::StartJob(spooler, "Laser", "VornPrint Job");
         try {
           Write("x");
         } catch (const Interrupted&) {
           UPrnRaw::AbandonJob();
         }
         std::fputs("this released\n", stderr);
         {
           std::lock_guard lock(mutex);
           step = 2;
         }
         changed.notify_all();
         other.join();
       },
       "cleaned up\nthis released\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          InstallSignalHandlers();
          SignalledSpooler spooler;
          try {
            c.run(spooler);
          } catch (...) {
            std::fputs("raised\n", stderr);
          }
          std::fputs("survived\n", stderr);
          std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), ::testing::StrEq(c.cleanUp))
        << c.name;
  }
}

}  // namespace
}  // namespace vorn
