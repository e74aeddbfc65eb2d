// A print server that cannot be reached: the printer list is empty and says
// why (as its read error and as the missing default), and opening a printer
// raises the same reason.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/base/vorn_error.h"
#include "engine/job/uprnraw.h"
#include "tests/cups/cups_test_support.h"

namespace vorn {
namespace {

using testing::ErrorOf;
using testing::ScopedEnv;

// A loopback port that refuses connections for as long as this lives: it is
// bound, so nobody else takes it, but nothing listens on it.
class ClosedPort {
 public:
  ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "cannot bind a loopback port";
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// The process-wide list, read under the test's CUPS_SERVER: a socket that
// does not exist.
TEST(CupsUnreachableTest, ProcessListIsEmptyAndDefaultIndexSaysWhy) {
  std::string server = std::getenv("CUPS_SERVER");
  const PrinterList& printers = CupsPrinters();
  EXPECT_EQ(printers.Count(), 0);
  const std::string expected =
      "Cannot reach the print server " + server + ": No such file or directory";
  EXPECT_EQ(ErrorOf([&] { printers.RaiseReadError(); }, kEPrinter), expected);
  EXPECT_EQ(ErrorOf([&] { printers.DefaultIndex(); }, kEPrinter), expected);
  EXPECT_EQ(ErrorOf([&] { printers.Name(0); }, kEPrinter), "Printer index out of range");
}

TEST(CupsUnreachableTest, ListAndSpoolerNameTheServerAndTheReason) {
  ClosedPort closed;
  std::string refusing = "127.0.0.1:" + std::to_string(closed.Port());
  testing::ScratchDir dir;
  std::string missing = dir / "cups.sock";
  struct Case {
    std::string server;
    std::string reason;
  };
  const Case cases[] = {
      {missing, "No such file or directory"},
      {refusing, "Connection refused"},
  };
  for (const Case& c : cases) {
    ScopedEnv env("CUPS_SERVER", c.server.c_str());
    cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
    std::string expected = "Cannot reach the print server " + c.server + ": " + c.reason;
    CupsPrinterList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(ErrorOf([&] { list.RaiseReadError(); }, kEPrinter), expected);
    EXPECT_EQ(ErrorOf([&] { list.DefaultIndex(); }, kEPrinter), expected);
    CupsSpooler spooler;
    EXPECT_EQ(ErrorOf([&] { UPrnRaw::StartJob(spooler, "Alpha_Raw", "VornPrint Job"); }, kEPrinter),
              expected);
    EXPECT_FALSE(UPrnRaw::JobOpen());
  }
}

}  // namespace
}  // namespace vorn
