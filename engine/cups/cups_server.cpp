#include "cups_server.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "vorn_error.h"

namespace vorn {
namespace {

// How long a connection to the print server may take before it counts as
// unreachable.
constexpr int kConnectMilliseconds = 30000;

// libcups reports every failed connection as "Host is down". A connection
// of our own to the same addresses tells the reason a user can act on (no
// such socket, connection refused, permission denied). It runs only after
// libcups has failed, and is bounded in time.
std::string ConnectionFailureReason(const std::string& cupsReason) {
  std::string port = std::to_string(Cups().ippPort());
  http_addrlist_t* addresses =
      Cups().httpAddrGetList(Cups().cupsServer(), AF_UNSPEC, port.c_str());
  if (addresses == nullptr) return cupsReason;
  int err = 0;
  for (http_addrlist_t* address = addresses; address != nullptr; address = address->next) {
    int fd = ::socket(Cups().httpAddrFamily(&address->addr), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      err = errno;
      continue;
    }
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int result = ::connect(fd, &address->addr.addr,
                           static_cast<socklen_t>(Cups().httpAddrLength(&address->addr)));
    err = result == 0 ? 0 : errno;
    ::close(fd);
    if (result == 0) break;
  }
  Cups().httpAddrFreeList(addresses);
  return err == 0 ? cupsReason : SystemReason(err);
}

}  // namespace

std::string PrintServerName() {
  std::string server = Cups().cupsServer();
  if (!server.empty() && server.front() == '/') return server;
  return server + ":" + std::to_string(Cups().ippPort());
}

std::string UnreachableServerMessage(const std::string& reason) {
  return "Cannot reach the print server " + PrintServerName() + ": " + reason;
}

HttpConnection ConnectToPrintServer(std::string& failure) {
  const CupsLibrary& cups = Cups();
  HttpConnection http(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                        cups.cupsEncryption(), 1, kConnectMilliseconds, nullptr));
  if (!http)
    failure = UnreachableServerMessage(ConnectionFailureReason(cups.cupsLastErrorString()));
  return http;
}

bool IsServerQueue(const cups_dest_t& dest) {
  const char* type = Cups().cupsGetOption("printer-type", dest.num_options, dest.options);
  if (type == nullptr) return true;
  return (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_DISCOVERED) == 0;
}

bool LastRequestLostServer() {
  return Cups().cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

}  // namespace vorn
