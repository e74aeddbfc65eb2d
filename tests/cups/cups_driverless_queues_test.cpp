// What each queue of the driverless test print server is sent: the
// driverless ones (IPP Everywhere with and without JPEG, cups-filters'
// driverless driver), a PostScript queue and a class of it and the PCL
// laser get a PDF; the raw queues and the PCL laser get the PCL. And PCL
// asked for a queue that takes none is refused before any job is made.
#include <gtest/gtest.h>

#include <string>

#include "cups/cups_destination.h"
#include "cups/cups_queue_driver.h"
#include "cups/cups_spooler.h"
#include "engine/base/vorn_error.h"
#include "engine/job/uprnraw.h"
#include "tests/printserver/print_server.h"
#include "tests/support/error_of.h"

namespace vorn {
namespace {

using testing::ErrorOf;
using testing::TestPrintServer;

TEST(DriverlessQueues, EachQueueIsSentWhatItTakes) {
  struct Case {
    const char* queue;
    bool pcl;
  };
  const Case cases[] = {
      {testing::kAlphaRaw, true},         {testing::kOfficeLaser, true},
      {testing::kPlotterRaw, true},       {testing::kRejectRaw, true},
      {testing::kEverywhere, false},      {testing::kPhotoEverywhere, false},
      {testing::kPhotoDriverless, false}, {testing::kPostScriptGeneric, false},
      {testing::kPoolMixed, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterTakesPcl(c.queue), c.pcl) << c.queue;
  }
  EXPECT_FALSE(PrinterTakesPcl("No_Such_Queue"));
}

TEST(DriverlessQueues, PclForAQueueThatTakesNoneIsRefusedBeforeAnyJob) {
  TestPrintServer server = TestPrintServer::FromEnvironment();
  const std::size_t finished = server.FinishedJobs().size();
  for (const char* queue :
       {testing::kPhotoEverywhere, testing::kPostScriptGeneric, testing::kPoolMixed}) {
    CupsSpooler cups;
    cups.SetDocumentFormat({SendAs::kPcl, std::nullopt, {}}, nullptr);
    EXPECT_EQ(ErrorOf([&] { UPrnRaw::StartJob(cups, queue, "VornPrint Job"); }, kEPrinter),
              PclRefusedMessage(queue));
    EXPECT_FALSE(UPrnRaw::JobOpen());
  }
  EXPECT_TRUE(server.PendingJobs().empty());
  EXPECT_EQ(server.FinishedJobs().size(), finished);
}

}  // namespace
}  // namespace vorn
