#include "tests/support/pdf_reading.h"

#include "tests/support/child_process.h"

namespace vorn::testing {
namespace {

// The value of pdfinfo's line "NAME: value"; empty when it has none.
std::string InfoValue(const std::string& info, const std::string& name) {
  const std::string lines = "\n" + info;
  const auto at = lines.find("\n" + name + ":");
  if (at == std::string::npos) return {};
  const auto start = lines.find_first_not_of(' ', at + name.size() + 2);
  if (start == std::string::npos) return {};
  return lines.substr(start, lines.find('\n', start) - start);
}

}  // namespace

PdfReading ReadPdf(const std::string& path) {
  PdfReading reading;
  const ChildResult info = RunChild({{"/usr/bin/pdfinfo", path}});
  const ChildResult text =
      RunChild({{"/usr/bin/pdftotext", "-layout", "-enc", "UTF-8", path, "-"}});
  reading.accepted = info.status == 0 && text.status == 0 && info.err.empty() && text.err.empty();
  const std::string pages = InfoValue(info.out, "Pages");
  reading.pages = pages.empty() ? 0 : std::stoi(pages);
  reading.pageSize = InfoValue(info.out, "Page size");
  reading.title = InfoValue(info.out, "Title");
  reading.text = text.out;
  return reading;
}

}  // namespace vorn::testing
