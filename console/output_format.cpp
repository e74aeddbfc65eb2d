#include "console/output_format.h"

#include "engine/base/vorn_error.h"
#include "engine/job/paper.h"

namespace vorn::console {
namespace {

constexpr std::string_view kMediaSwitch = "media:";

// The first /pdf or /pcl; none when neither is given.
std::optional<SendAs> ForcedFormat(const Parameters& parameters) {
  for (const std::string& parameter : parameters) {
    if (IsSwitch(parameter, "pdf")) return SendAs::kPdf;
    if (IsSwitch(parameter, "pcl")) return SendAs::kPcl;
  }
  return std::nullopt;
}

SendAs FormatOfFile(const std::string& path) {
  return LowerAscii(path).ends_with(".pdf") ? SendAs::kPdf : SendAs::kPcl;
}

std::string KnownPaperNames() {
  std::string names;
  for (std::string_view name : CommonPaperNames()) (names += name) += ", ";
  return names;
}

}  // namespace

DocumentFormat ChooseDocumentFormat(const Parameters& parameters,
                                    const std::optional<std::string>& outputFile) {
  DocumentFormat format;
  if (const std::optional<SendAs> forced = ForcedFormat(parameters))
    format.sendAs = *forced;
  else if (outputFile)
    format.sendAs = FormatOfFile(*outputFile);
  const std::string media = FirstSwitchValue(parameters, kMediaSwitch).value_or("");
  if (media.empty()) return format;
  const std::optional<Paper> paper = PaperByName(media);
  if (!paper)
    RaiseException("Unknown paper size for /media: " + media + " (known: " + KnownPaperNames() +
                   "or an IPP media name such as iso_a4_210x297mm)");
  format.paper = *paper;
  return format;
}

}  // namespace vorn::console
