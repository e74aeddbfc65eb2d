// How the listing is sent: /pdf or /pcl, whichever comes first, says it;
// without them an output file's suffix does (".pdf" in any letter case: a
// PDF; any other: PCL), and a printer's queue decides (see
// engine/cups/cups_queue_driver.h). /media:NAME names the paper a PDF is
// laid out on; without it a file takes the system's paper, a printer its
// queue's default.
#pragma once

#include "console/parameters.h"
#include "engine/job/document_format.h"

namespace vorn::console {

// Raises "Unknown paper size for /media: NAME (...)" for a paper that
// render/paper.h does not know. An empty name is no choice.
DocumentFormat ChooseDocumentFormat(const Switches& switches);

}  // namespace vorn::console
