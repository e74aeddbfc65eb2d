// The printer chooser on a print server without a default printer: the
// window still gets an empty chooser and the server's error.
#include <gtest/gtest.h>

#include "RTavPrintDef.h"
#include "cups_device_capabilities.h"
#include "cups_printer_list.h"
#include "snapshot_printer.h"

namespace vorn {
namespace {

TEST(CupsChooserNoDefault, IsEmptyAndKeepsTheError) {
  SnapshotPrinter printer{CupsPrinters(), std::make_unique<CupsDeviceCapabilities>()};
  QWidget owner;
  TPrinterDefinition chooser{printer, &owner};
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  chooser.SetUseWinDefaults({});
  owner.show();
  EXPECT_EQ(chooser.count(), 0);
  EXPECT_EQ(chooser.currentIndex(), -1);
  ASSERT_TRUE(chooser.PrinterError().has_value());
  EXPECT_STREQ(chooser.PrinterError()->what(), "There is no default printer currently selected");
}

}  // namespace
}  // namespace vorn
