#include "window/cups/cups_printer_paper.h"

#include <memory>
#include <optional>
#include <string_view>

#include "engine/cups/cups_server.h"

namespace vorn {
namespace {

constexpr std::string_view kRawMakeAndModel = "Local Raw Printer";
constexpr double kPointsPerHundredthMillimetre = 72 / 2540.0;

struct DestFree {
  void operator()(cups_dest_t* dest) const noexcept { Cups().cupsFreeDests(1, dest); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* info) const noexcept { Cups().cupsFreeDestInfo(info); }
};

// "queue/instance" names an instance of a queue.
std::unique_ptr<cups_dest_t, DestFree> NamedDest(http_t* http, const std::string& name) {
  const auto slash = name.find('/');
  const std::string queue = name.substr(0, slash);
  const std::string instance = slash == std::string::npos ? std::string() : name.substr(slash + 1);
  return std::unique_ptr<cups_dest_t, DestFree>(Cups().cupsGetNamedDest(
      http, queue.c_str(), slash == std::string::npos ? nullptr : instance.c_str()));
}

// The media's own name when it is one the renderer knows, else its size;
// a size in inches is a North American paper, with its page offsets.
render::Paper PaperOfSize(const cups_size_t& size) {
  if (std::optional<render::Paper> named = render::PaperByName(size.media)) return *named;
  const bool inches = std::string_view(size.media).starts_with("na_");
  return {size.media, size.width * kPointsPerHundredthMillimetre,
          size.length * kPointsPerHundredthMillimetre, !inches};
}

}  // namespace

render::Paper CupsPrinterPaper::Of(const std::string& printerName) const {
  std::string failure;
  const PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) return render::SystemPaper();
  const CupsLibrary& cups = Cups();
  const auto dest = NamedDest(http.get(), printerName);
  if (!dest) return render::SystemPaper();
  const char* makeAndModel =
      cups.cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
  if (makeAndModel == nullptr || makeAndModel == kRawMakeAndModel) return render::SystemPaper();
  const std::unique_ptr<cups_dinfo_t, InfoFree> info(cups.cupsCopyDestInfo(http.get(), dest.get()));
  cups_size_t size{};
  if (!info ||
      !cups.cupsGetDestMediaDefault(http.get(), dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT,
                                    &size) ||
      size.width <= 0 || size.length <= 0)
    return render::SystemPaper();
  return PaperOfSize(size);
}

}  // namespace vorn
