// The printer chooser on a print server without a default printer: the
// server's printers listed with none chosen and the server's error kept,
// until the user picks one.
#include <gtest/gtest.h>

#include "cups/cups_printer_list.h"
#include "tests/window/support/qt_printers.h"
#include "window/cups/cups_printer_object.h"
#include "window/printer/RTavPrintDef.h"

namespace vorn {
namespace {

TEST(CupsChooserNoDefault, ListsThePrintersAndKeepsTheErrorUntilAPick) {
  QWidget owner;
  TPrinterDefinition chooser{CupsPrinterObject(), &owner};
  chooser.BeginLoad();
  chooser.Loaded();
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  chooser.SetUseWinDefaults({});
  owner.show();
  const PrinterList& engine = CupsPrinters();
  ASSERT_EQ(chooser.count(), engine.Count());
  ASSERT_GE(chooser.count(), 3);
  for (int i = 0; i < engine.Count(); ++i)
    EXPECT_EQ(chooser.itemText(i).toStdString(), engine.Name(i));
  EXPECT_EQ(chooser.currentIndex(), -1);
  ASSERT_TRUE(chooser.PrinterError().has_value());
  EXPECT_STREQ(chooser.PrinterError()->what(), "There is no default printer currently selected");

  const int plotter = chooser.findText("Plotter_Raw");
  ASSERT_GE(plotter, 0);
  chooser.setCurrentIndex(plotter);
  emit chooser.activated(plotter);
  EXPECT_EQ(chooser.currentIndex(), plotter);
  EXPECT_EQ(chooser.PrinterName(), "Plotter_Raw");
  EXPECT_FALSE(chooser.PrinterError().has_value());
}

}  // namespace
}  // namespace vorn
