#include "console/output_format.h"

#include <optional>
#include <string>

#include "engine/base/vorn_error.h"
#include "engine/job/paper.h"

namespace vorn::console {
namespace {

SendAs FormatOfFile(const std::string& path) {
  return LowerAscii(path).ends_with(".pdf") ? SendAs::kPdf : SendAs::kPcl;
}

std::string KnownPaperNames() {
  std::string names;
  for (std::string_view name : CommonPaperNames()) (names += name) += ", ";
  return names;
}

}  // namespace

DocumentFormat ChooseDocumentFormat(const Switches& switches) {
  DocumentFormat format;
  if (switches.format)
    format.sendAs = *switches.format;
  else if (switches.outputFile)
    format.sendAs = FormatOfFile(*switches.outputFile);
  const std::string media = switches.media.value_or("");
  if (media.empty()) return format;
  const std::optional<Paper> paper = PaperByName(media);
  if (!paper)
    RaiseException("Unknown paper size for /media: " + media + " (known: " + KnownPaperNames() +
                   "or an IPP media name such as iso_a4_210x297mm)");
  format.paper = *paper;
  return format;
}

}  // namespace vorn::console
