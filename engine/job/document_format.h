// How a listing is sent: as the engine's PCL, as a PDF made of it, or as
// the destination's own configuration asks; and the paper a PDF is laid out
// on.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

enum class SendAs : std::uint8_t {
  kAutomatic,  // a printer: as its queue asks (see cups_queue_driver.h); a file: PCL
  kPcl,
  kPdf,
};

struct DocumentFormat {
  SendAs sendAs = SendAs::kAutomatic;
  // The paper a PDF is laid out on, and a printer asked to print it on, as
  // an IPP media keyword ("iso_a4_210x297mm"); empty: the destination's own
  // (a queue's default media; for a file, the system's).
  std::string paper;

  bool operator==(const DocumentFormat&) const = default;
};

}  // namespace vorn
