// What a CUPS queue takes as a listing, decided from its configuration
// before a job is created; never from document-format-supported, where
// cupsd lists every format its filters can convert (PDF almost everywhere).
//
// The listing is PCL, which only some printers understand, and a raw job
// reaches the printer unchanged. So a queue gets the PCL only when it is
// known to take it:
//
// - a raw queue (make and model "Local Raw Printer", no driver description)
//   that prints to a local device or over a plain socket; a raw queue that
//   forwards to an IPP printer passes the job to a printer that is most
//   likely driverless, and gets the PDF;
// - a queue whose driver makes PCL for its printer, as its driver
//   description (PPD) tells: a PCL filter (rastertohp, hpcups, gstopxl,
//   rastertopclx), a PCL final format, foomatic-rip driving a PCL driver
//   (ljet4, lj5gray, pxlmono, ...), Gutenprint's PCL driver, or a printer
//   whose IEEE 1284 device ID names PCL among its command sets;
// - a class all of whose members take PCL.
//
// Every other queue gets the listing as a PDF, which CUPS's filters turn
// into what its printer needs: driverless queues (IPP Everywhere, AirPrint,
// cups-filters' driverless), PostScript, inkjet and unknown drivers, and a
// queue whose driver description is too large to be one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cups/cups_server.h"
#include "engine/job/paper.h"

namespace vorn {

// The largest driver description that is read: the drivers' own run to a
// few hundred kilobytes at most (a Gutenprint inkjet's, among the largest,
// is 150 KB). One beyond it is no driver's, and the queue counts as one of
// unknown driver: it gets the PDF.
inline constexpr std::size_t kMaxDriverDescriptionBytes = 4u << 20;

// True when the text of a driver description is a driverless queue's: its
// final formats, the second word of each *cupsFilter2 line, are only PDF and
// the images a driverless printer takes.
bool DescribesDriverlessQueue(std::string_view ppd);

// True when the queue with this driver description prints PCL.
bool DescriptionTakesPcl(std::string_view ppd);

// True when the queue dest takes the PCL (the rule above). Reads the
// queue's driver description (of each member, for a class) from the
// server, at most kMaxDriverDescriptionBytes each, all of it within the
// connection's timeout however the server spreads its answer. Raises
// EPrinter with the unreachable-server message when the server cannot be
// reached or does not answer in time, and Interrupted when a signal comes
// meanwhile.
bool QueueTakesPcl(PrintServerConnection& http, const cups_dest_t& dest);

// The same for the printer named as lpstat names it, on a connection of its
// own: for a program that asks before it prints. False for a name the
// server does not know.
bool PrinterTakesPcl(const std::string& printerName);

// What a refusal of PCL for the queue says.
std::string PclRefusedMessage(const std::string& queue);

// The queue's default paper, with the size the server gives for it; none
// when it names none. A raw queue has no driver and so no media of its own
// to tell (the server makes one up): none too, and the system's paper
// counts. Raises EPrinter as above.
std::optional<Paper> QueueDefaultPaper(const PrintServerConnection& http, cups_dest_t& dest);

}  // namespace vorn
