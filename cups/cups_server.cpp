#include "cups/cups_server.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "engine/base/interruption.h"
#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

// How often libcups looks back while it waits: the longest delay before an
// interrupting signal takes effect (a wait that the signal breaks starts
// again for the full time), well inside the second a signal may take.
constexpr double kLookBackSeconds = 0.5;

// libcups reports every failed connection as "Host is down". A connection
// of our own to the same addresses tells the reason a user can act on (no
// such socket, connection refused, permission denied). It runs only after
// libcups has failed, and is bounded in time.
std::string ConnectionFailureReason(const std::string& cupsReason) {
  std::string port = std::to_string(Cups().ippPort());
  http_addrlist_t* addresses = Cups().httpAddrGetList(Cups().cupsServer(), AF_UNSPEC, port.c_str());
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

// libcups's wait callback: 1 to wait on, 0 to give up. The connection's last
// read or write (httpGetActivity) says how long the server has been silent.
int PrintServerConnection::KeepWaiting(http_t* http, void* data) {
  auto* silence = static_cast<Silence*>(data);
  if (InterruptionRecorded() || silence->timedOut) return 0;
  if (silence->deadline && std::chrono::steady_clock::now() >= *silence->deadline) {
    silence->timedOut = true;
    return 0;
  }
  const std::time_t silent = std::time(nullptr) - Cups().httpGetActivity(http);
  if (silent < silence->timeout.count()) return 1;
  silence->timedOut = true;
  return 0;
}

PrintServerConnection::DeadlineGuard PrintServerConnection::AnswerWithin(
    std::chrono::steady_clock::duration limit) {
  if (silence_) silence_->deadline = std::chrono::steady_clock::now() + limit;
  return DeadlineGuard(*this);
}

bool PrintServerConnection::PastDeadline() {
  if (!silence_ || !silence_->deadline) return false;
  if (std::chrono::steady_clock::now() >= *silence_->deadline) silence_->timedOut = true;
  return silence_->timedOut;
}

std::string PrintServerName() {
  std::string server = Cups().cupsServer();
  if (!server.empty() && server.front() == '/') return server;
  return server + ":" + std::to_string(Cups().ippPort());
}

std::string UnreachableServerMessage(const std::string& reason) {
  return "Cannot reach the print server " + PrintServerName() + ": " + reason;
}

std::string SilentServerMessage() { return UnreachableServerMessage("timed out"); }

PrintServerConnection ConnectToPrintServer(std::string& failure,
                                           AfterInterruption afterInterruption,
                                           std::chrono::seconds timeout) {
  const CupsLibrary& cups = Cups();
  int* cancel =
      afterInterruption == AfterInterruption::kGiveUp ? InterruptionCancelFlag() : nullptr;
  const auto start = std::chrono::steady_clock::now();
  PrintServerConnection connection;
  connection.http_.reset(cups.httpConnect2(
      cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
      static_cast<int>(std::chrono::milliseconds(timeout).count()), cancel));
  if (!connection.http_) {
    // A server that let the whole time pass has no other reason to tell.
    failure = std::chrono::steady_clock::now() - start >= timeout
                  ? SilentServerMessage()
                  : UnreachableServerMessage(ConnectionFailureReason(cups.cupsLastErrorString()));
    return connection;
  }
  connection.silence_ = std::make_unique<PrintServerConnection::Silence>();
  connection.silence_->timeout = timeout;
  cups.httpSetTimeout(connection.http_.get(), kLookBackSeconds, &PrintServerConnection::KeepWaiting,
                      connection.silence_.get());
  return connection;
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
