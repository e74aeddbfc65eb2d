// libcups, loaded when the program first talks to a print server.
//
// A listing printed to a file never needs the print server; linking libcups
// would still load it and the thirty libraries it depends on at start, and
// triple such a run's memory. So the CUPS layers call libcups through this
// table, which is filled on first use.
#pragma once

#include <cups/cups.h>

namespace vorn {

// Every libcups function the project uses, named as libcups names them: no
// code calls libcups but through this table.
#define VORN_CUPS_FUNCTIONS(X) \
  X(cupsCancelJob2)            \
  X(cupsCopyDestInfo)          \
  X(cupsCreateJob)             \
  X(cupsDoAuthentication)      \
  X(cupsDoRequest)             \
  X(cupsEncryption)            \
  X(cupsFindDestDefault)       \
  X(cupsFindDestSupported)     \
  X(cupsFinishDocument)        \
  X(cupsFreeDestInfo)          \
  X(cupsFreeDests)             \
  X(cupsFreeJobs)              \
  X(cupsGetDestMediaByIndex)   \
  X(cupsGetDestMediaByName)    \
  X(cupsGetDestMediaCount)     \
  X(cupsGetDestMediaDefault)   \
  X(cupsGetDests2)             \
  X(cupsGetJobs2)              \
  X(cupsGetNamedDest)          \
  X(cupsGetOption)             \
  X(cupsLastError)             \
  X(cupsLastErrorString)       \
  X(cupsLocalizeDestMedia)     \
  X(cupsLocalizeDestValue)     \
  X(cupsServer)                \
  X(cupsStartDocument)         \
  X(cupsWriteRequestData)      \
  X(httpAddrFamily)            \
  X(httpAddrFreeList)          \
  X(httpAddrGetList)           \
  X(httpAddrLength)            \
  X(httpClearFields)           \
  X(httpClose)                 \
  X(httpConnect2)              \
  X(httpError)                 \
  X(httpFlush)                 \
  X(httpGet)                   \
  X(httpGetActivity)           \
  X(httpGetAuthString)         \
  X(httpRead2)                 \
  X(httpReconnect2)            \
  X(httpSetField)              \
  X(httpSetTimeout)            \
  X(httpUpdate)                \
  X(ippAddString)              \
  X(ippAttributeString)        \
  X(ippDelete)                 \
  X(ippFindAttribute)          \
  X(ippGetCollection)          \
  X(ippGetCount)               \
  X(ippGetString)              \
  X(ippNewRequest)             \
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
