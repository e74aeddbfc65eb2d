// The printer chooser on a print server without a default printer: the
// window still gets an empty chooser and the server's error.
#include <gtest/gtest.h>

#include "window/cups/cups_printer_object.h"
#include "window/printer/RTavPrintDef.h"

namespace vorn {
namespace {

TEST(CupsChooserNoDefault, IsEmptyAndKeepsTheError) {
  QWidget owner;
  TPrinterDefinition chooser{CupsPrinterObject(), &owner};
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
