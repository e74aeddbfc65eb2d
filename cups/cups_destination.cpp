#include "cups/cups_destination.h"

#include "cups/cups_library.h"
#include "cups/cups_server.h"

namespace vorn {

void DestinationFree::operator()(cups_dest_t* dest) const noexcept {
  Cups().cupsFreeDests(1, dest);
}

DestinationPtr GetNamedDestination(http_t* http, const std::string& name) {
  const auto slash = name.find('/');
  const std::string queue = name.substr(0, slash);
  const std::string instance = slash == std::string::npos ? std::string() : name.substr(slash + 1);
  return DestinationPtr(Cups().cupsGetNamedDest(
      http, queue.c_str(), slash == std::string::npos ? nullptr : instance.c_str()));
}

bool HasServerQueue(http_t* http, cups_dest_t& dest) {
  if (IsServerQueue(dest)) return true;
  cups_dinfo_t* info = Cups().cupsCopyDestInfo(http, &dest);
  if (info == nullptr) return false;
  Cups().cupsFreeDestInfo(info);
  return true;
}

}  // namespace vorn
