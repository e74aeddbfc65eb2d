// libcups, loaded when the program first talks to a print server.
//
// A listing printed to a file never needs the print server; linking libcups
// would still load it and the thirty libraries it depends on at start, and
// triple such a run's memory. So the CUPS layers call libcups through this
// table, which is filled on first use.
#pragma once

#include <cups/cups.h>

namespace vorn {

// The libcups functions the CUPS layers use, named as libcups names them.
#define VORN_CUPS_FUNCTIONS(X) \
  X(cupsCancelJob2)            \
  X(cupsCreateJob)             \
  X(cupsEncryption)            \
  X(cupsFinishDocument)        \
  X(cupsFreeDests)             \
  X(cupsGetDests2)             \
  X(cupsGetNamedDest)          \
  X(cupsGetOption)             \
  X(cupsLastError)             \
  X(cupsLastErrorString)       \
  X(cupsServer)                \
  X(cupsStartDocument)         \
  X(cupsWriteRequestData)      \
  X(httpAddrFamily)            \
  X(httpAddrFreeList)          \
  X(httpAddrGetList)           \
  X(httpAddrLength)            \
  X(httpClose)                 \
  X(httpConnect2)              \
  X(httpGetActivity)           \
  X(httpSetTimeout)            \
  X(ippPort)

struct CupsLibrary {
#define VORN_CUPS_DECLARE(name) decltype(&::name) name;
  VORN_CUPS_FUNCTIONS(VORN_CUPS_DECLARE)
#undef VORN_CUPS_DECLARE
};

// Loads libcups on first use, once per process. Raises EPrinter when it
// cannot be loaded.
const CupsLibrary& Cups();

}  // namespace vorn
