// vornprint-server: the printer application. PAPPL's main loop gives it
// the usual subcommands (server, add, devices, drivers, submit, ...), the
// IPP Everywhere service, DNS-SD, the web interface, TLS and access
// control; its state lives where PAPPL keeps it by default.
#include <pappl/pappl.h>

#include "server/listing_printer_driver.h"
#include "server/print_system.h"

int main(int argc, char* argv[]) {
  return papplMainloop(argc, argv, "1.0.0.0", nullptr, vorn::server::DriverCount(),
                       vorn::server::Drivers(), vorn::server::DriverForDevice,
                       vorn::server::SetUpDriver, nullptr, nullptr, vorn::server::CreatePrintSystem,
                       nullptr, nullptr);
}
