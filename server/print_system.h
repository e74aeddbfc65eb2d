// The system papplMainloop runs for "server": PAPPL's usual one, made here
// so that the text formats are known before it starts (PAPPL takes MIME
// filters only then).
#pragma once

#include <pappl/pappl.h>

namespace vorn::server {

// Honours PAPPL's server options: log-file, log-level, server-port,
// server-hostname, server-name, spool-directory, auth-service and
// server-options (dnssd-host, no-multi-queue, raw-socket, no-web-interface,
// web-log, web-network, web-remote, web-security, no-tls).
pappl_system_t* CreatePrintSystem(int numOptions, cups_option_t* options, void* data);

}  // namespace vorn::server
