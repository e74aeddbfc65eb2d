// The printer list of a print server without a default printer.
#include <gtest/gtest.h>

#include "cups/cups_printer_list.h"
#include "engine/base/vorn_error.h"
#include "tests/cups/cups_test_support.h"
#include "tests/printserver/print_server.h"

namespace vorn {
namespace {

using testing::ScopedEnv;

TEST(CupsNoDefaultTest, DefaultIndexRaisesThatNoneIsSelected) {
  ScopedEnv noLpdest("LPDEST", nullptr);
  ScopedEnv noPrinter("PRINTER", nullptr);
  const PrinterList& printers = CupsPrinters();
  EXPECT_EQ(printers.Count(), static_cast<int>(testing::kQueues.size()));
  EXPECT_EQ(testing::ErrorOf([&] { printers.DefaultIndex(); }, kEPrinter),
            "There is no default printer currently selected");
}

}  // namespace
}  // namespace vorn
