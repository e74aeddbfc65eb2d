// The print server, as every CUPS client of this program reaches it.
//
// It is the server that CUPS clients find by themselves: the one CUPS_SERVER
// names (a socket path or host:port), else client.conf's, else the local
// scheduler. Both the spooler and the printer list talk to it alone.
#pragma once

#include <cups/cups.h>

#include "cups_library.h"

#include <memory>
#include <string>

namespace vorn {

struct HttpClose {
  void operator()(http_t* http) const noexcept { Cups().httpClose(http); }
};
// A connection to the print server, closed when it goes out of scope.
using HttpConnection = std::unique_ptr<http_t, HttpClose>;

// The server as a user would name it: a socket path, or host:port.
std::string PrintServerName();

// "Cannot reach the print server " + server + ": " + reason.
std::string UnreachableServerMessage(const std::string& reason);

// Connects to the print server. On failure returns null and sets failure to
// the unreachable-server message, with the system's reason.
HttpConnection ConnectToPrintServer(std::string& failure);

// True when dest is a queue of the print server. libcups also adds printers
// that it finds on the network by itself (DNS-SD); those carry the
// "discovered" printer type and are not ours to offer or open.
bool IsServerQueue(const cups_dest_t& dest);

// True when the last CUPS request failed because the server could not be
// reached or went away, rather than because it refused the request.
bool LastRequestLostServer();

}  // namespace vorn
