// The window program prints a real file through the test print server: the
// default printer's queue receives the listing the reference model expects
// of it; ended by a signal while it prints, it leaves no job behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/base/interruption.h"
#include "engine/listing/formatter.h"
#include "tests/printserver/print_server.h"
#include "tests/reliability/engine_harness.h"
#include "tests/support/fakes.h"
#include "tests/window/support/form_rig.h"
#include "tests/window/support/modal_answerer.h"
#include "window/cups/cups_device_capabilities.h"
#include "window/cups/cups_job_counter.h"
#include "window/form/GUIVornListUnit.h"
#include "window/form/ProChLst.h"
#include "window/form/file_drop.h"
#include "window/printer/RTavPrintDef.h"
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

}  // namespace
}  // namespace vorn
