#include "cups/cups_queue_driver.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "engine/base/ascii_case.h"
#include "engine/base/vorn_error.h"
#include "engine/job/output_place.h"

namespace vorn {
namespace {

constexpr std::string_view kFilterKeyword = "*cupsFilter2:";
constexpr const char* kRawMakeAndModel = "Local Raw Printer";
// The final formats a driverless printer takes.
constexpr std::array<std::string_view, 3> kDriverlessFormats = {"application/pdf",
                                                                "image/pwg-raster", "image/urf"};

// The n-th blank-separated word of text (from 0); empty when there is none.
std::string_view Word(std::string_view text, int n) {
  std::size_t start = 0;
  for (int i = 0;; ++i) {
    start = text.find_first_not_of(" \t", start);
    if (start == std::string_view::npos) return {};
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    if (i == n) return text.substr(start, end - start);
    start = end;
  }
}

// The final format of a *cupsFilter2 line's value, "SOURCE FINAL COST
// PROGRAM" in double quotes.
std::string_view FinalFormat(std::string_view line) {
  const std::size_t open = line.find('"', kFilterKeyword.size());
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  return Word(line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1), 1);
}

bool IsDriverlessFormat(std::string_view format) {
  return std::any_of(
      kDriverlessFormats.begin(), kDriverlessFormats.end(),
      [format](std::string_view known) { return EqualsIgnoringAsciiCase(format, known); });
}

// A paper the server names by its size alone (a name not known here): the
// size it gave, in hundredths of a millimetre, metric unless the name says
// inches.
std::optional<Paper> PaperOfSize(const cups_size_t& size) {
  if (size.width <= 0 || size.length <= 0) return std::nullopt;
  constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
  const std::string_view name = size.media;
  return Paper{std::string(name), size.width * kPointsPerHundredthMm,
               size.length * kPointsPerHundredthMm, !name.ends_with("in"), std::string(name)};
}

// The server's resource for the queue's driver description, the name
// percent-encoded where a URL path would read it otherwise.
std::string DescriptionResource(const std::string& queue) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string resource = "/printers/";
  for (const unsigned char c : queue) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::strchr("-._~", c) != nullptr) {
      resource += static_cast<char>(c);
    } else {
      resource += '%';
      resource += kHex[c >> 4];
      resource += kHex[c & 15];
    }
  }
  return resource + ".ppd";
}

// Everything in the file behind fd, from its start.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[16384];
  ssize_t got;
  off_t at = 0;
  while ((got = ::pread(fd, buffer, sizeof buffer, at)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

// A request that failed because the server went away or stopped answering
// is the unreachable-server error; any other failure is left to the caller.
void RaiseIfServerLost(const PrintServerConnection& http) {
  if (http.TimedOut()) RaisePrinterError(SilentServerMessage());
  if (LastRequestLostServer())
    RaisePrinterError(UnreachableServerMessage(Cups().cupsLastErrorString()));
}

}  // namespace

bool DescribesDriverlessQueue(std::string_view ppd) {
  bool anyFilter = false;
  while (!ppd.empty()) {
    const std::size_t end = std::min(ppd.find('\n'), ppd.size());
    const std::string_view line = ppd.substr(0, end);
    ppd.remove_prefix(std::min(end + 1, ppd.size()));
    if (!line.starts_with(kFilterKeyword)) continue;
    if (!IsDriverlessFormat(FinalFormat(line))) return false;
    anyFilter = true;
  }
  return anyFilter;
}

bool IsDriverlessQueue(const PrintServerConnection& http, const cups_dest_t& dest) {
  const char* model =
      Cups().cupsGetOption("printer-make-and-model", dest.num_options, dest.options);
  if (model != nullptr && std::strcmp(model, kRawMakeAndModel) == 0) return false;
  // Read into memory, so that no file is left behind whatever happens.
  FileDescriptor description(::memfd_create("driver-description", MFD_CLOEXEC));
  if (!description.IsOpen())
    RaisePrinterError("Cannot read the driver of " + std::string(dest.name) + ": " +
                      SystemReason(errno));
  const http_status_t status =
      Cups().cupsGetFd(http.get(), DescriptionResource(dest.name).c_str(), description.Get());
  if (status == HTTP_STATUS_OK) return DescribesDriverlessQueue(ReadAll(description.Get()));
  // Anything else leaves the queue as it was before driverless queues were
  // known: it gets the PCL, and a server in trouble is reported with the
  // usual messages when the job is made.
  RaiseIfServerLost(http);
  return false;
}

std::optional<Paper> QueueDefaultPaper(const PrintServerConnection& http, cups_dest_t& dest) {
  const char* model =
      Cups().cupsGetOption("printer-make-and-model", dest.num_options, dest.options);
  if (model == nullptr || std::strcmp(model, kRawMakeAndModel) == 0) return std::nullopt;
  cups_dinfo_t* info = Cups().cupsCopyDestInfo(http.get(), &dest);
  if (info == nullptr) {
    RaiseIfServerLost(http);
    return std::nullopt;
  }
  cups_size_t size{};
  const bool found = Cups().cupsGetDestMediaDefault(http.get(), &dest, info, 0, &size) != 0;
  Cups().cupsFreeDestInfo(info);
  if (!found) return std::nullopt;
  if (std::optional<Paper> named = PaperByName(size.media)) return named;
  return PaperOfSize(size);
}

}  // namespace vorn
