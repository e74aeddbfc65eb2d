// What a CUPS queue takes as a listing, decided from its configuration
// before a job is created; never from document-format-supported, where
// cupsd lists every format its filters can convert (PDF almost everywhere).
//
// A driverless queue (made by "lpadmin -m everywhere", or by CUPS for a
// driverless printer) has a driver description (PPD) whose final formats,
// the second word of each *cupsFilter2 line, are only PDF and raster
// images: application/pdf, image/pwg-raster, image/urf. Its printer takes
// no PCL, so it gets the listing as a PDF. Every other queue gets the raw
// PCL as before: a raw queue (make and model "Local Raw Printer", no driver
// description), a queue whose driver speaks PCL, and a queue with another
// driver, whose printer may take PCL as well.
#pragma once

#include <optional>
#include <string_view>

#include "cups/cups_server.h"
#include "engine/job/paper.h"

namespace vorn {

// True when the text of a driver description is a driverless queue's.
bool DescribesDriverlessQueue(std::string_view ppd);

// Reads the queue's driver description from the server: true for a
// driverless queue. Raises EPrinter when the server cannot be reached or
// stops answering. A description the server does not hand out (a raw
// queue has none) counts as none.
bool IsDriverlessQueue(const PrintServerConnection& http, const cups_dest_t& dest);

// The queue's default paper, with the size the server gives for it; none
// when it names none. A raw queue has no driver and so no media of its own
// to tell (the server makes one up): none too, and the system's paper
// counts. Raises EPrinter as above.
std::optional<Paper> QueueDefaultPaper(const PrintServerConnection& http, cups_dest_t& dest);

}  // namespace vorn
