// How a listing is sent: as the engine's PCL, as a PDF made of it, or as
// the destination's own configuration asks; the paper a PDF is laid out
// on; and the copies, sides and pages the user asked for.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/job/job_settings.h"
#include "engine/job/paper.h"

namespace vorn {

enum class SendAs : std::uint8_t {
  kAutomatic,  // a printer: as its queue asks (see cups_queue_driver.h); a file: PCL
  kPcl,
  kPdf,
};

struct DocumentFormat {
  SendAs sendAs = SendAs::kAutomatic;
  // The paper the user asked for: a PDF is laid out on it, and a printer
  // asked to print it on it. None: the destination's own (ListingPaper).
  std::optional<Paper> paper;
  // None of them set: as the destination's own options say.
  JobSettings settings;

  bool operator==(const DocumentFormat&) const = default;
};

}  // namespace vorn
