// The printer list read from the test print server: its queues in CUPS's
// order, the default as CUPS marks it, and a snapshot kept for the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "cups/cups_printer_list.h"
#include "engine/base/vorn_error.h"
#include "tests/cups/cups_test_support.h"
#include "tests/printserver/print_server.h"

namespace vorn {
namespace {

using testing::ErrorOf;
using testing::ScopedEnv;

std::vector<std::string> NamesOf(const PrinterList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
  return names;
}

const std::vector<std::string> kServerQueues(testing::kQueues.begin(), testing::kQueues.end());

TEST(CupsPrinterListTest, ReadsTheQueuesAndTheServersDefault) {
  ScopedEnv noLpdest("LPDEST", nullptr);
  ScopedEnv noPrinter("PRINTER", nullptr);
  const PrinterList& printers = CupsPrinters();
  EXPECT_NO_THROW(printers.RaiseReadError());
  EXPECT_EQ(NamesOf(printers), kServerQueues);
  EXPECT_EQ(printers.DefaultIndex(), 0);
  for (int index : {-1, 4, 1000})
    EXPECT_EQ(ErrorOf([&] { printers.Name(index); }, kEPrinter), "Printer index out of range");
}

TEST(CupsPrinterListTest, DefaultHonoursLpdestAndPrinter) {
  struct Case {
    const char* lpdest;
    const char* printer;
    int defaultIndex;
  };
  const Case cases[] = {
      {nullptr, nullptr, 0},
      {"Plotter_Raw", nullptr, 2},
      {nullptr, "Office_Laser", 1},
      {"Reject_Raw", "Office_Laser", 3},  // LPDEST comes first
  };
  for (const Case& c : cases) {
    ScopedEnv lpdest("LPDEST", c.lpdest);
    ScopedEnv printer("PRINTER", c.printer);
    CupsPrinterList list;
    EXPECT_EQ(NamesOf(list), kServerQueues);
    EXPECT_EQ(list.DefaultIndex(), c.defaultIndex)
        << (c.lpdest ? c.lpdest : "-") << " " << (c.printer ? c.printer : "-");
  }
}

TEST(CupsPrinterListTest, ProcessSnapshotIsReadOnceAndKept) {
  ScopedEnv noPrinter("PRINTER", nullptr);
  {
    ScopedEnv lpdest("LPDEST", nullptr);
    EXPECT_EQ(CupsPrinters().DefaultIndex(), 0);
  }
  ScopedEnv lpdest("LPDEST", "Plotter_Raw");
  EXPECT_EQ(CupsPrinterList().DefaultIndex(), 2);
  EXPECT_EQ(CupsPrinters().DefaultIndex(), 0);
  EXPECT_EQ(&CupsPrinters(), &CupsPrinters());
}

TEST(CupsPrinterListTest, InstancesAreNamedAsLpstatNamesThem) {
  // The user's lpoptions file defines instances; libcups reads it from HOME
  // when it first needs it, so HOME is set before any other CUPS call.
  testing::ScratchDir home;
  home.Write(".cups/lpoptions", "Dest Plotter_Raw/draft\nDefault Plotter_Raw/draft\n");
  ScopedEnv homeEnv("HOME", home.Path().c_str());
  ScopedEnv noLpdest("LPDEST", nullptr);
  ScopedEnv noPrinter("PRINTER", nullptr);
  CupsPrinterList list;
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Alpha_Raw", "Office_Laser", "Plotter_Raw",
                                                     "Plotter_Raw/draft", "Reject_Raw"}));
  EXPECT_EQ(list.DefaultIndex(), 3);
}

}  // namespace
}  // namespace vorn
