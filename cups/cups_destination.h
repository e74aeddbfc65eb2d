// A destination of the print server, named as lpstat names it: "queue", or
// "queue/instance" for an instance of a queue.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

namespace vorn {

struct DestinationFree {
  void operator()(cups_dest_t* dest) const noexcept;
};
using DestinationPtr = std::unique_ptr<cups_dest_t, DestinationFree>;

// Asks the server over http for the destination; none when it knows no such
// name or gave no answer (the connection and the last error tell which).
DestinationPtr GetNamedDestination(http_t* http, const std::string& name);

// True when dest is a queue of the server over http, or has become one: for a
// printer that libcups found on the network, the server makes the temporary
// queue lp would print through, named as the destination (libcups asks for it
// when it first reads the destination's capabilities). False when the
// server could not make it; the last error tells why.
bool HasServerQueue(http_t* http, cups_dest_t& dest);

}  // namespace vorn
