// The printer chooser where CUPS finds printers on the network: in the
// driverless server's namespace it lists what lpstat -e lists there, the
// announced Air_Everywhere included and Everywhere (queue and announced
// printer) once, with the server's default chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/support/qt_printers.h"
#include "window/cups/cups_printer_object.h"
#include "window/printer/RTavPrintDef.h"

namespace vorn {
namespace {

TEST(CupsDiscoveredChooser, ListsTheDestinationsLpstatLists) {
  QWidget owner;
  TPrinterDefinition chooser{CupsPrinterObject(), &owner};
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  ASSERT_FALSE(chooser.PrinterError().has_value()) << chooser.PrinterError()->what();
  std::vector<std::string> names;
  for (int i = 0; i < chooser.count(); ++i) names.push_back(chooser.itemText(i).toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Air_Everywhere", "Alpha_Raw", "Everywhere",
                                             "Office_Laser", "Photo", "Photo_Driverless",
                                             "Photo_Everywhere", "Plotter_Raw", "Pool_Mixed",
                                             "PostScript_Generic", "Reject_Raw"}));
  EXPECT_EQ(chooser.PrinterName(), "Everywhere");
  EXPECT_EQ(chooser.currentIndex(), 2);
}

}  // namespace
}  // namespace vorn
