#include "server/print_system.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "server/listing_printer_driver.h"
#include "server/stop_signal.h"

namespace vorn::server {
namespace {

pappl_loglevel_t LogLevelOf(const char* name) {
  if (name == nullptr) return PAPPL_LOGLEVEL_WARN;
  const std::string level = name;
  if (level == "fatal") return PAPPL_LOGLEVEL_FATAL;
  if (level == "error") return PAPPL_LOGLEVEL_ERROR;
  if (level == "info") return PAPPL_LOGLEVEL_INFO;
  if (level == "debug") return PAPPL_LOGLEVEL_DEBUG;
  return PAPPL_LOGLEVEL_WARN;
}

pappl_soptions_t SystemOptionsOf(const char* list) {
  pappl_soptions_t options = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE;
  if (list == nullptr) return options;
  std::istringstream names(list);
  std::string name;
  while (std::getline(names, name, ',')) {
    if (name == "dnssd-host")
      options |= PAPPL_SOPTIONS_DNSSD_HOST;
    else if (name == "no-multi-queue")
      options &= ~PAPPL_SOPTIONS_MULTI_QUEUE;
    else if (name == "raw-socket")
      options |= PAPPL_SOPTIONS_RAW_SOCKET;
    else if (name == "no-web-interface")
      options &= ~PAPPL_SOPTIONS_WEB_INTERFACE;
    else if (name == "web-log")
      options |= PAPPL_SOPTIONS_WEB_LOG;
    else if (name == "web-network")
      options |= PAPPL_SOPTIONS_WEB_NETWORK;
    else if (name == "web-remote")
      options |= PAPPL_SOPTIONS_WEB_REMOTE;
    else if (name == "web-security")
      options |= PAPPL_SOPTIONS_WEB_SECURITY;
    else if (name == "no-tls")
      options |= PAPPL_SOPTIONS_NO_TLS;
  }
  return options;
}

}  // namespace

pappl_system_t* CreatePrintSystem(int numOptions, cups_option_t* options, void* data) {
  const auto option = [&](const char* name) { return cupsGetOption(name, numOptions, options); };
  const char* port = option("server-port");
  const char* name = option("server-name");
  pappl_system_t* system = papplSystemCreate(
      SystemOptionsOf(option("server-options")), name != nullptr ? name : "vornprint-server",
      port != nullptr ? std::atoi(port) : 0, "_print,_universal", option("spool-directory"),
      option("log-file"), LogLevelOf(option("log-level")), option("auth-service"), false);
  if (system == nullptr) return nullptr;
  papplSystemAddListeners(system, nullptr);
  if (const char* host = option("server-hostname")) papplSystemSetHostName(system, host);
  papplSystemSetPrinterDrivers(system, DriverCount(), Drivers(), DriverForDevice, nullptr,
                               SetUpDriver, data);
  AddTextFormats(system);
  WatchStopSignals(system);
  return system;
}

}  // namespace vorn::server
