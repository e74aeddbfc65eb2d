#include "console/output_format.h"

#include <charconv>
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

// A bad value is reported as given: the error report makes it safe for
// the terminal.
std::optional<int> CopiesOf(const Switches& switches) {
  if (!switches.copies) return std::nullopt;
  const std::string& text = *switches.copies;
  int copies = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || copies < 1 ||
      copies > kMaxCopies)
    RaiseException("Bad number of copies for /copies: " + text + " (1 to " +
                   std::to_string(kMaxCopies) + ")");
  return copies;
}

std::optional<Sides> SidesOf(const Switches& switches) {
  if (!switches.sides) return std::nullopt;
  const std::string name = LowerAscii(*switches.sides);
  if (name == "one") return Sides::kOneSided;
  if (name == "long") return Sides::kTwoSidedLongEdge;
  if (name == "short") return Sides::kTwoSidedShortEdge;
  RaiseException("Unknown sides for /sides: " + *switches.sides + " (known: one, long, short)");
}

std::optional<PageRanges> PagesOf(const Switches& switches) {
  if (!switches.pages) return std::nullopt;
  std::optional<PageRanges> pages = PageRanges::Parse(*switches.pages);
  if (!pages)
    RaiseException("Bad page range for /pages: " + *switches.pages +
                   " (pages from 1, such as 3-5,9 or 7- or -2)");
  return pages;
}

}  // namespace

DocumentFormat ChooseDocumentFormat(const Switches& switches) {
  DocumentFormat format;
  if (switches.format)
    format.sendAs = *switches.format;
  else if (switches.outputFile)
    format.sendAs = FormatOfFile(*switches.outputFile);
  format.settings = {CopiesOf(switches), SidesOf(switches), PagesOf(switches)};
  const std::string media = switches.media.value_or("");
  if (media.empty()) return format;
  const std::optional<Paper> paper = PaperByName(media);
  if (!paper && PaperNameOutOfRange(media))
    RaiseException("Paper size out of range for /media: " + media +
                   " (each side from 1 in to 1.5 m)");
  if (!paper)
    RaiseException("Unknown paper size for /media: " + media + " (known: " + KnownPaperNames() +
                   "or an IPP media name such as iso_a4_210x297mm)");
  format.paper = *paper;
  return format;
}

}  // namespace vorn::console
