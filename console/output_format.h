// How the listing is sent: /pdf or /pcl, whichever comes first, says it;
// without them an output file's suffix does (".pdf" in any letter case: a
// PDF; any other: PCL), and a printer's queue decides (see
// engine/cups/cups_queue_driver.h). /media:NAME names the paper a PDF is
// laid out on; without it a file takes the system's paper, a printer its
// queue's default. /copies:, /sides: and /pages: set the job's copies,
// sides and pages; without them the destination's options count.
#pragma once

#include "console/parameters.h"
#include "engine/job/document_format.h"

namespace vorn::console {

inline constexpr int kMaxCopies = 999;

// Raises "Unknown paper size for /media: NAME (...)" for a paper that
// render/paper.h does not know. An empty name is no choice. Raises a like
// error for copies that are no number from 1 to kMaxCopies, sides other
// than one, long or short (any case), and pages that PageRanges::Parse
// does not take.
DocumentFormat ChooseDocumentFormat(const Switches& switches);

}  // namespace vorn::console
