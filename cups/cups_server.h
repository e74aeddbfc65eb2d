// The print server, as every CUPS client of this program reaches it.
//
// It is the server that CUPS clients find by themselves: the one CUPS_SERVER
// names (a socket path or host:port), else client.conf's, else the local
// scheduler. Both the spooler and the printer list talk to it alone.
#pragma once

#include <cups/cups.h>

#include "cups/cups_library.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// How long the print server may leave the program without an answer, while
// connecting or in the middle of a request, before it counts as unreachable.
inline constexpr std::chrono::seconds kPrintServerTimeout{30};

struct HttpClose {
  void operator()(http_t* http) const noexcept { Cups().httpClose(http); }
};
// A connection to the print server, closed when it goes out of scope.
using HttpConnection = std::unique_ptr<http_t, HttpClose>;

// What a connection does when an interrupting signal has come before it is
// made: give up, or still connect, to clean up after the interruption.
enum class AfterInterruption { kGiveUp, kStillConnect };

// A connection whose every wait is bounded: libcups looks back twice a
// second while it waits (httpSetTimeout), and gives up once the server has
// been silent for the connection's timeout (kPrintServerTimeout unless asked
// otherwise), past a deadline set for a whole answer (AnswerWithin), or at
// once when an interrupting signal has come (interruption.h).
class PrintServerConnection {
 public:
  PrintServerConnection() = default;

  http_t* get() const { return http_.get(); }
  explicit operator bool() const { return http_ != nullptr; }
  void reset() { http_.reset(); }

  // True once the server left a request without an answer for the full
  // time: every later wait on the connection then gives up at its first
  // look, so a request that libcups retries cannot double the time.
  bool TimedOut() const { return silence_ != nullptr && silence_->timedOut; }

  // Until the guard returned goes, every wait also gives up at the deadline,
  // as though the server had been silent for the full time: a bound on a
  // whole answer that a server could otherwise trickle, byte by byte, each
  // byte ending a silence.
  class DeadlineGuard {
   public:
    explicit DeadlineGuard(PrintServerConnection& connection) : connection_(connection) {}
    ~DeadlineGuard() {
      if (connection_.silence_) connection_.silence_->deadline.reset();
    }
    DeadlineGuard(const DeadlineGuard&) = delete;
    DeadlineGuard& operator=(const DeadlineGuard&) = delete;

   private:
    PrintServerConnection& connection_;
  };
  [[nodiscard]] DeadlineGuard AnswerWithin(std::chrono::steady_clock::duration limit);
  // True once the deadline set is past (it then counts as timed out).
  bool PastDeadline();

 private:
  friend PrintServerConnection ConnectToPrintServer(std::string&, AfterInterruption,
                                                    std::chrono::seconds);

  struct Silence {
    std::chrono::seconds timeout;
    bool timedOut = false;
    std::optional<std::chrono::steady_clock::time_point> deadline;
  };
  static int KeepWaiting(http_t* http, void* silence);

  std::unique_ptr<Silence> silence_;  // the wait callback's data
  HttpConnection http_;               // closed before its callback's data
};

// The server as a user would name it: a socket path, or host:port.
std::string PrintServerName();

// "Cannot reach the print server " + server + ": " + reason.
std::string UnreachableServerMessage(const std::string& reason);

// The unreachable-server message for a server that did not answer in time.
std::string SilentServerMessage();

// Connects to the print server, within timeout. On failure returns no
// connection and sets failure to the unreachable-server message, with the
// system's reason.
PrintServerConnection ConnectToPrintServer(
    std::string& failure, AfterInterruption afterInterruption = AfterInterruption::kGiveUp,
    std::chrono::seconds timeout = kPrintServerTimeout);

// True when dest is a queue of the print server. libcups also adds printers
// that it finds on the network by itself (DNS-SD); those carry the
// "discovered" printer type and have no queue until one is made for them
// (HasServerQueue, cups_destination.h).
bool IsServerQueue(const cups_dest_t& dest);

// True when the last CUPS request failed because the server could not be
// reached or went away, rather than because it refused the request.
bool LastRequestLostServer();

}  // namespace vorn
