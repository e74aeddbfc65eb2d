// The printer chooser on the test print server's destinations: the PCL
// laser queue's real papers and bins, and a paper choice in its device mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "cups/cups_printer_list.h"
#include "tests/window/support/qt_printers.h"
#include "window/cups/cups_job_counter.h"
#include "window/cups/cups_printer_object.h"
#include "window/printer/RTavPrintDef.h"
#include "window/printer/device_capabilities.h"

namespace vorn {
namespace {

const TListEntry* EntryWithCode(const std::vector<TListEntry>& list, std::int16_t code) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [code](const TListEntry& e) { return e.ref.code == code; });
  return found == list.end() ? nullptr : &*found;
}

class CupsChooserTest : public ::testing::Test {
 protected:
  PrinterObject& printer = CupsPrinterObject();

  TDevMode CurrentDevMode() {
    const DevModeHandle handle = printer.GetPrinter().deviceMode;
    const TDevMode mode = *printer.LockDevMode(handle);
    printer.UnlockDevMode(handle);
    return mode;
  }
};

TEST_F(CupsChooserTest, ListsTheServersPrintersInTheEnginesOrder) {
  QWidget owner;
  TPrinterDefinition chooser{printer, &owner};
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  ASSERT_FALSE(chooser.PrinterError().has_value()) << chooser.PrinterError()->what();
  const PrinterList& engine = CupsPrinters();
  ASSERT_EQ(chooser.count(), engine.Count());
  for (int i = 0; i < engine.Count(); ++i)
    EXPECT_EQ(chooser.itemText(i).toStdString(), engine.Name(i));
  EXPECT_EQ(chooser.currentIndex(), engine.DefaultIndex());
  EXPECT_EQ(chooser.PrinterName(), "Alpha_Raw");
}

// generpcl.ppd: 13 paper sizes, 7 input slots.
TEST_F(CupsChooserTest, TheLaserQueuesPapersAndBins) {
  QWidget owner;
  TPrinterDefinition chooser{printer, &owner};
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  chooser.SetUseWinDefaults({});
  QComboBox papers, bins;
  chooser.SetComboPaperSize(&papers);
  chooser.SetComboPaperSource(&bins);
  chooser.SetPrinterName("Office_Laser");
  ASSERT_EQ(chooser.currentText(), "Office_Laser");

  EXPECT_EQ(chooser.PaperList().size(), 13u);
  EXPECT_EQ(chooser.BinList().size(), 7u);
  EXPECT_EQ(papers.count(), 13);
  EXPECT_EQ(bins.count(), 7);

  struct Known {
    std::int16_t code;
    std::int32_t width, length;
  };
  for (const Known& k : {Known{DMPAPER_LETTER, 2159, 2794}, Known{DMPAPER_LEGAL, 2159, 3556},
                         Known{DMPAPER_A4, 2100, 2970}, Known{DMPAPER_A5, 1480, 2100},
                         Known{DMPAPER_ENV_DL, 1100, 2200}}) {
    const TListEntry* paper = EntryWithCode(chooser.PaperList(), k.code);
    ASSERT_NE(paper, nullptr) << k.code;
    // The driver gives its sizes in points: a few tenths off the metric ones.
    EXPECT_NEAR(paper->ref.width, k.width, 3) << k.code;
    EXPECT_NEAR(paper->ref.length, k.length, 3) << k.code;
    EXPECT_FALSE(paper->name.isEmpty());
  }
  for (const std::int16_t code : {DMBIN_AUTO, DMBIN_MANUAL, DMBIN_ENVELOPE})
    EXPECT_NE(EntryWithCode(chooser.BinList(), code), nullptr) << code;

  // Names a user reads (the tests run in the C locale, where the server
  // has no names of its own).
  EXPECT_EQ(EntryWithCode(chooser.PaperList(), DMPAPER_LETTER)->name, "Letter");
  EXPECT_EQ(EntryWithCode(chooser.BinList(), DMBIN_MANUAL)->name, "Manual Feed");
  EXPECT_TRUE(papers.findText("A4") >= 0);
  EXPECT_TRUE(bins.findText("Tray 1") >= 0);
}

// The PPD's defaults: Letter, the automatic source, one-sided, one copy.
TEST_F(CupsChooserTest, AFreshDeviceModeHoldsTheQueuesDefaults) {
  const TDevMode mode = printer.Capabilities().Defaults("Office_Laser");
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(mode.dmPaperWidth, 2159);
  EXPECT_EQ(mode.dmDefaultSource, DMBIN_AUTO);
  EXPECT_EQ(mode.dmDuplex, DMDUP_SIMPLEX);
  EXPECT_EQ(mode.dmCopies, 1);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(CupsChooserTest, APaperChoiceIsWrittenIntoTheDeviceMode) {
  QWidget owner;
  TPrinterDefinition chooser{printer, &owner};
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  chooser.SetUseWinDefaults({});
  chooser.SetPrinterName("Office_Laser");
  const TListEntry* legal = EntryWithCode(chooser.PaperList(), DMPAPER_LEGAL);
  const TListEntry* manual = EntryWithCode(chooser.BinList(), DMBIN_MANUAL);
  ASSERT_TRUE(legal && manual);

  chooser.PrinterSettings()->SetPaperSize(legal->name);
  chooser.PrinterSettings()->SetBinSource(manual->name);
  EXPECT_EQ(chooser.PrinterSettings()->PaperSize(), legal->name);
  EXPECT_DOUBLE_EQ(chooser.PrinterSettings()->PaperLength(), 355.6);
  const TDevMode mode = CurrentDevMode();
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
  EXPECT_EQ(mode.dmDefaultSource, DMBIN_MANUAL);
  EXPECT_EQ(mode.dmFields, 0x1703u);
}

TEST(CupsJobCounter, CountsTheServersActiveJobs) {
  CupsJobCounter counter;
  const std::optional<int> count = counter.ActiveJobs();
  ASSERT_TRUE(count.has_value());
  EXPECT_GE(*count, 0);
}

}  // namespace
}  // namespace vorn
