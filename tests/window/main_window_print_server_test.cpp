// The window program prints a real file through the test print server: the
// default printer's queue receives the listing the reference model expects
// of it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "GUIVornListUnit.h"
#include "ProChLst.h"
#include "RTavPrintDef.h"
#include "cups_device_capabilities.h"
#include "cups_printer_list.h"
#include "cups_spooler.h"
#include "engine_harness.h"
#include "fakes.h"
#include "form_rig.h"
#include "file_drop.h"
#include "formatter.h"
#include "modal_answerer.h"
#include "print_server.h"
#include "snapshot_printer.h"

namespace vorn {
namespace {

TEST(MainFormOnPrintServer, PrintsACheckedFileOnTheDefaultPrinter) {
  const testing::TestPrintServer server = testing::TestPrintServer::FromEnvironment();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + "/listing.txt";
  std::string text;
  for (int line = 1; line <= 150; ++line) text += "line " + std::to_string(line) + " of the listing\r\n";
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

}  // namespace
}  // namespace vorn
