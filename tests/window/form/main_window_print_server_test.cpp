// The window program prints a real file through the test print server: the
// default printer's queue receives the listing the reference model expects
// of it; ended by a signal while it prints, it leaves no job behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/base/interruption.h"
#include "engine/listing/formatter.h"
#include "tests/printserver/print_server.h"
#include "tests/reliability/engine_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/fakes.h"
#include "tests/window/support/form_rig.h"
#include "tests/window/support/modal_answerer.h"
#include "window/cups/cups_device_capabilities.h"
#include "window/cups/cups_job_counter.h"
#include "window/form/GUIVornListUnit.h"
#include "window/form/ProChLst.h"
#include "window/form/file_drop.h"
#include "window/printer/RTavPrintDef.h"
#include "window/printer/rereadable_printer_list.h"
#include "window/printer/snapshot_printer.h"

namespace vorn {
namespace {

TEST(MainFormOnPrintServer, PrintsACheckedFileOnTheDefaultPrinter) {
  const testing::TestPrintServer server = testing::TestPrintServer::FromEnvironment();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + "/listing.txt";
  std::string text;
  for (int line = 1; line <= 150; ++line)
    text += "line " + std::to_string(line) + " of the listing\r\n";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }
  const std::size_t before = server.ReceivedJobCount(testing::kAlphaRaw);

  testing::ModalAnswerer answerer;
  const PrinterList& printers = CupsPrinters();
  CupsSpooler spooler;
  testing::FixedClock clock(2026, 12, 15, 6, 30);
  PosixFileOpener files;
  SnapshotPrinter printer(printers, std::make_unique<CupsDeviceCapabilities>());
  TfrmMain form({printers, spooler, clock, files, printer, nullptr,
                 testing::TestBinaryFile("version_probe_full")});
  form.show();
  ASSERT_EQ(form.PrinterDefinition->currentText(), testing::kAlphaRaw);
  form.LMDFMDropFMDragDrop(form.LMDFMDrop, 1, 0, 0, {path});
  form.ckLandscape->click();
  form.actPrint->trigger();
  ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
  ASSERT_TRUE(server.WaitForJobCount(testing::kAlphaRaw, before + 1, std::chrono::seconds(30)));

  ListingOptions options;
  options.Variant = ListingVariant::Window;
  options.PrinterIndex = printers.DefaultIndex();
  options.Landscape = true;
  const std::vector<std::string> jobs = server.ReceivedJobs(testing::kAlphaRaw);
  ASSERT_EQ(jobs.size(), before + 1);
  const std::string listed = QFile::encodeName(path).toStdString();
  EXPECT_EQ(jobs.back(), reference::ExpectedJob(text, options, listed, reference::MomentOf(clock)));
  EXPECT_NE(jobs.back().find("line 150 of the listing"), std::string::npos);
}

// As the program runs: its signal handling, the spooler watcher's thread,
// the print run on the window's thread. The signal comes from a thread of
// the test's own once the job is on the server, sent to the process as the
// system sends it. A print run that ends in any other way exits with 3.
TEST(MainFormOnPrintServer, ASignalWhilePrintingCancelsTheJobAndEndsTheProgram) {
  // The death test runs in a fresh process: Qt's threads make a fork unsafe.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const testing::TestPrintServer server = testing::TestPrintServer::FromEnvironment();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + "/big.txt";
  {
    // Sparse: gigabytes of NUL bytes, far too long to print before the signal.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64{4} << 30));
  }
  const std::size_t received = server.ReceivedJobCount(testing::kAlphaRaw);
  for (int signal : {SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          InstallSignalHandlers();
          std::thread sender([&server, signal] {
            BlockInterruptionInThisThread();
            while (server.PendingJobs().empty())
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(::getpid(), signal);
          });
          testing::ModalAnswerer answerer;
          const PrinterList& printers = CupsPrinters();
          CupsSpooler spooler;
          testing::FixedClock clock(2026, 12, 15, 6, 30);
          PosixFileOpener files;
          SnapshotPrinter printer(printers, std::make_unique<CupsDeviceCapabilities>());
          TfrmMain form({printers, spooler, clock, files, printer,
                         std::make_unique<CupsJobCounter>(),
                         testing::TestBinaryFile("version_probe_full")});
          form.show();
          form.LMDFMDropFMDragDrop(form.LMDFMDrop, 1, 0, 0, {path});
          form.actPrint->trigger();
          sender.join();
          std::_Exit(3);
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_TRUE(server.PendingJobs().empty())
        << "signal " << signal << " left the job in the queue";
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(server.ReceivedJobCount(testing::kAlphaRaw), received);
}

// Runs an administration command of the print server; its output on failure.
std::string Admin(std::vector<std::string> argv) {
  testing::ChildRun run;
  run.argv = std::move(argv);
  run.timeLimit = std::chrono::seconds(60);
  const testing::ChildResult result = testing::RunChild(run);
  return result.status == 0 ? "" : run.argv[0] + " failed: " + result.out + result.err;
}

// The printers as the program reads them: a queue added while the window
// runs is listed when the window is activated, and gone once it is removed;
// the chosen printer stays chosen throughout.
TEST(MainFormOnPrintServer, ActivationReadsTheQueuesAgain) {
  const testing::TestPrintServer server = testing::TestPrintServer::FromEnvironment();
  testing::ModalAnswerer answerer;
  RereadablePrinterList printers([] { return std::make_unique<CupsPrinterList>(); });
  SnapshotPrinter printer(printers, std::make_unique<CupsDeviceCapabilities>(),
                          [&printers] { printers.Reread(); });
  CupsSpooler spooler;
  testing::FixedClock clock(2026, 12, 15, 6, 30);
  PosixFileOpener files;
  TfrmMain form({printers, spooler, clock, files, printer, nullptr,
                 testing::TestBinaryFile("version_probe_full")});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.PrinterDefinition->setCurrentIndex(2);
  emit form.PrinterDefinition->activated(2);
  ASSERT_EQ(form.PrinterDefinition->currentText(), testing::kPlotterRaw);
  const auto activate = [&form] {
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  };
  const auto listed = [&form] {
    QStringList names;
    for (int i = 0; i < form.PrinterDefinition->count(); ++i)
      names.append(form.PrinterDefinition->itemText(i));
    return names;
  };
  // "Added_Raw" sorts before the chosen queue: its index moves.
  ASSERT_EQ(Admin({"/usr/sbin/lpadmin", "-p", "Added_Raw", "-v", "file:/dev/null", "-E"}), "");
  activate();
  EXPECT_EQ(listed(), QStringList({"Added_Raw", testing::kAlphaRaw, testing::kOfficeLaser,
                                   testing::kPlotterRaw, testing::kRejectRaw}));
  EXPECT_EQ(form.PrinterDefinition->currentText(), testing::kPlotterRaw);
  EXPECT_EQ(printers.Name(form.PrinterIndex()), testing::kPlotterRaw);
  const std::string removed = Admin({"/usr/sbin/lpadmin", "-x", "Added_Raw"});
  ASSERT_EQ(removed, "");
  activate();
  EXPECT_EQ(listed(), QStringList({testing::kAlphaRaw, testing::kOfficeLaser, testing::kPlotterRaw,
                                   testing::kRejectRaw}));
  EXPECT_EQ(form.PrinterDefinition->currentText(), testing::kPlotterRaw);
  EXPECT_EQ(printers.Name(form.PrinterIndex()), testing::kPlotterRaw);
  EXPECT_TRUE(answerer.boxes.empty());
}

}  // namespace
}  // namespace vorn
