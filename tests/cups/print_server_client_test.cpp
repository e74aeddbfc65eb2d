// The test print server's client: jobs that it reports and cancels.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include "tests/printserver/print_server.h"

namespace vorn {
namespace {

using testing::ServerJob;
using testing::TestPrintServer;

// A job created without a document stays pending on the server, as one does
// whose upload was cut off; the client lists it under its name and cancels it.
TEST(TestPrintServerClient, ListsAndCancelsPendingJobs) {
  TestPrintServer server = TestPrintServer::FromEnvironment();
  ASSERT_TRUE(server.PendingJobs().empty());
  int id = cupsCreateJob(CUPS_HTTP_DEFAULT, testing::kPlotterRaw, "Unfinished", 0, nullptr);
  ASSERT_GT(id, 0) << cupsLastErrorString();

  std::vector<ServerJob> pending = server.PendingJobs();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, id);
  EXPECT_EQ(pending[0].queue, testing::kPlotterRaw);
  EXPECT_EQ(pending[0].title, "Unfinished");

  server.CancelPendingJobs();
  EXPECT_TRUE(server.PendingJobs().empty());
  ASSERT_FALSE(server.FinishedJobs().empty());
  EXPECT_EQ(server.FinishedJobs().back().id, id);
  EXPECT_EQ(server.FinishedJobs().back().state, "canceled");
}

}  // namespace
}  // namespace vorn
