#include "cups/cups_queue_driver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cups/cups_destination.h"
#include "engine/base/ascii_case.h"
#include "engine/base/interruption.h"
#include "engine/base/vorn_error.h"

namespace vorn {
namespace {

constexpr const char* kRawMakeAndModel = "Local Raw Printer";
// The final formats a driverless printer takes: PDF, raster images, and the
// photographs that an IPP Everywhere printer lists beside them (lpadmin -m
// everywhere and a shared CUPS queue add a *cupsFilter2 line for each).
constexpr std::array<std::string_view, 5> kDriverlessFormats = {
    "application/pdf", "image/pwg-raster", "image/urf", "image/jpeg", "image/png"};
constexpr std::array<std::string_view, 2> kPclFormats = {"application/vnd.hp-pcl",
                                                         "application/vnd.hp-pclxl"};
// CUPS filters that make PCL: CUPS's own LaserJet driver, HP's hpcups, and
// cups-filters' PCL 6 (gstopxl) and PCL (rastertopclx) drivers.
constexpr std::array<std::string_view, 4> kPclFilters = {"rastertohp", "hpcups", "gstopxl",
                                                         "rastertopclx"};
// How a class could hold a class: CUPS itself allows no such thing, but a
// server that says so must not make the program go round for good.
constexpr int kMaxClassDepth = 2;

bool IsOneOf(std::string_view word, auto const& known) {
  return std::any_of(known.begin(), known.end(),
                     [word](std::string_view k) { return EqualsIgnoringAsciiCase(word, k); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (EqualsIgnoringAsciiCase(text.substr(at, part.size()), part)) return true;
  return false;
}

// The blank-separated words of text.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while ((start = text.find_first_not_of(" \t\r", start)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(" \t\r", start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// The lines of a driver description that matter here: each main keyword
// ("*cupsFilter2") with its value, the quotes taken off.
struct Entry {
  std::string_view keyword;
  std::string_view value;
};

std::vector<Entry> Entries(std::string_view ppd) {
  std::vector<Entry> entries;
  while (!ppd.empty()) {
    const std::size_t end = std::min(ppd.find('\n'), ppd.size());
    std::string_view line = ppd.substr(0, end);
    ppd.remove_prefix(std::min(end + 1, ppd.size()));
    if (!line.starts_with('*') || line.starts_with("*%")) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
    if (value.starts_with('"')) {
      value.remove_prefix(1);
      value = value.substr(0, value.find('"'));
    }
    entries.push_back({line.substr(0, colon), value});
  }
  return entries;
}

// Foomatic's drivers and Ghostscript's devices that make PCL: the LaserJet
// family (laserjet, ljet4, lj5gray, cljet5, ...), PCL 6 (pxlmono, pxlcolor)
// and every driver that names PCL (pcl3, hpijs-pcl5e).
bool IsPclDriverName(std::string_view name) {
  for (std::string_view prefix : {"laserjet", "ljet", "lj4", "lj5", "cljet", "pxl"})
    if (StartsWithIgnoringCase(name, prefix)) return true;
  return ContainsIgnoringCase(name, "pcl");
}

// The command sets (CMD: or COMMAND SET:) of an IEEE 1284 device ID.
std::vector<std::string_view> CommandSets(std::string_view deviceId) {
  std::vector<std::string_view> sets;
  while (!deviceId.empty()) {
    const std::size_t end = std::min(deviceId.find(';'), deviceId.size());
    std::string_view field = deviceId.substr(0, end);
    deviceId.remove_prefix(std::min(end + 1, deviceId.size()));
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = field.substr(0, colon);
    if (!EqualsIgnoringAsciiCase(key, "CMD") && !EqualsIgnoringAsciiCase(key, "COMMAND SET"))
      continue;
    std::string_view list = field.substr(colon + 1);
    while (!list.empty()) {
      const std::size_t comma = std::min(list.find(','), list.size());
      sets.push_back(list.substr(0, comma));
      list.remove_prefix(std::min(comma + 1, list.size()));
    }
  }
  return sets;
}

// PCL in a command set: PCL, PCL5E, PCLXL, ... but not PCL3GUI, the raster
// mode of HP's inkjets, nor PCLm, a raster format, neither of which reads
// PCL text.
bool NamesPcl(std::string_view set) {
  return StartsWithIgnoringCase(set, "PCL") && !StartsWithIgnoringCase(set, "PCL3GUI") &&
         !EqualsIgnoringAsciiCase(set, "PCLM");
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

// A request that failed because the server went away, stopped answering or
// a signal came is the error it is; any other failure is left to the caller.
void RaiseIfServerLost(const PrintServerConnection& http) {
  CheckInterruption();
  if (http.TimedOut()) RaisePrinterError(SilentServerMessage());
  if (LastRequestLostServer())
    RaisePrinterError(UnreachableServerMessage(Cups().cupsLastErrorString()));
}

// The unreachable-server message for a connection that failed: the
// system's reason, when it left one.
std::string LostConnectionMessage(http_t* connection) {
  const int err = Cups().httpError(connection);
  return UnreachableServerMessage(err != 0 ? SystemReason(err) : "connection lost");
}

// A connection left in the middle of an answer takes no further request: a
// new one on the same address, bounded like the first.
void StartAfresh(PrintServerConnection& http) {
  const auto timeout = std::chrono::milliseconds(kPrintServerTimeout);
  if (Cups().httpReconnect2(http.get(), static_cast<int>(timeout.count()),
                            InterruptionCancelFlag()) != 0) {
    CheckInterruption();
    RaisePrinterError(LostConnectionMessage(http.get()));
  }
}

enum class Description { kRead, kNone, kTooLarge };

// Reads the queue's driver description into text, up to the bound. The
// answer's whole time is bounded by the caller's deadline on the connection.
Description ReadDescription(PrintServerConnection& http, const std::string& queue,
                            std::string& text) {
  const CupsLibrary& cups = Cups();
  http_t* connection = http.get();
  const std::string resource = DescriptionResource(queue);
  http_status_t status = HTTP_STATUS_ERROR;
  // Twice at most: once more after the server closed a kept connection, or
  // asked who we are.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0) StartAfresh(http);
    cups.httpClearFields(connection);
    cups.httpSetField(connection, HTTP_FIELD_AUTHORIZATION, cups.httpGetAuthString(connection));
    status = HTTP_STATUS_ERROR;
    if (cups.httpGet(connection, resource.c_str()) != 0) continue;
    while ((status = cups.httpUpdate(connection)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_UNAUTHORIZED) break;
    cups.httpFlush(connection);
    if (cups.cupsDoAuthentication(connection, "GET", resource.c_str()) != 0) break;
  }
  CheckInterruption();
  if (http.TimedOut() || http.PastDeadline()) RaisePrinterError(SilentServerMessage());
  if (status == HTTP_STATUS_ERROR) RaisePrinterError(LostConnectionMessage(connection));
  if (status != HTTP_STATUS_OK) {
    cups.httpFlush(connection);
    CheckInterruption();
    if (http.TimedOut()) RaisePrinterError(SilentServerMessage());
    return Description::kNone;
  }
  char buffer[16384];
  ssize_t got;
  while ((got = cups.httpRead2(connection, buffer, sizeof buffer)) > 0) {
    if (http.PastDeadline()) break;
    if (text.size() + static_cast<std::size_t>(got) > kMaxDriverDescriptionBytes) {
      text.clear();
      text.shrink_to_fit();
      StartAfresh(http);
      return Description::kTooLarge;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  CheckInterruption();
  if (http.TimedOut() || http.PastDeadline()) RaisePrinterError(SilentServerMessage());
  if (got < 0) RaisePrinterError(LostConnectionMessage(connection));
  return Description::kRead;
}

const char* Option(const cups_dest_t& dest, const char* name) {
  return Cups().cupsGetOption(name, dest.num_options, dest.options);
}

bool IsClass(const cups_dest_t& dest) {
  const char* type = Option(dest, "printer-type");
  return type != nullptr && (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_CLASS) != 0;
}

// A raw queue forwards the bytes to its device. Over IPP that is a network
// printer of today, most likely a driverless one, which takes no PCL;
// through a socket, LPD, USB or a parallel port, the printer of old that a
// raw queue is made for.
bool RawQueueTakesPcl(const cups_dest_t& dest) {
  const char* uri = Option(dest, "device-uri");
  if (uri == nullptr) return true;
  const std::string_view device = uri;
  for (std::string_view scheme : {"ipp:", "ipps:", "http:", "https:", "implicitclass:"})
    if (StartsWithIgnoringCase(device, scheme)) return false;
  return !(StartsWithIgnoringCase(device, "dnssd:") && ContainsIgnoringCase(device, "._ipp"));
}

// The names of a class's members, as the server lists them.
std::vector<std::string> ClassMembers(PrintServerConnection& http, const cups_dest_t& dest) {
  const CupsLibrary& cups = Cups();
  const char* uri = Option(dest, "printer-uri-supported");
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                    uri != nullptr ? uri : "");
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    "member-names");
  ipp_t* response = cups.cupsDoRequest(http.get(), request, "/");
  std::vector<std::string> members;
  if (response != nullptr) {
    if (ipp_attribute_t* names = cups.ippFindAttribute(response, "member-names", IPP_TAG_NAME))
      for (int i = 0; i < cups.ippGetCount(names); ++i)
        if (const char* name = cups.ippGetString(names, i, nullptr)) members.emplace_back(name);
    cups.ippDelete(response);
  } else {
    RaiseIfServerLost(http);
  }
  return members;
}

// A paper the server names by its size alone (a name not known here): the
// size it gave, in hundredths of a millimetre, metric unless the name says
// inches.
std::optional<Paper> PaperOfSize(const cups_size_t& size) {
  if (size.width <= 0 || size.length <= 0) return std::nullopt;
  constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
  const std::string_view name = size.media;
  Paper paper{std::string(name), size.width * kPointsPerHundredthMm,
              size.length * kPointsPerHundredthMm, !name.ends_with("in"), std::string(name)};
  // A size no printer takes is no paper: the system's counts instead.
  if (!PaperSizeInRange(paper)) return std::nullopt;
  return paper;
}

bool TakesPcl(PrintServerConnection& http, const cups_dest_t& dest, int depth) {
  if (IsClass(dest)) {
    // A job of a class goes to whichever member is free.
    if (depth >= kMaxClassDepth) return false;
    const std::vector<std::string> members = ClassMembers(http, dest);
    return !members.empty() &&
           std::all_of(members.begin(), members.end(), [&](const std::string& member) {
             DestinationPtr found = GetNamedDestination(http.get(), member);
             if (found == nullptr) RaiseIfServerLost(http);
             return found != nullptr && TakesPcl(http, *found, depth + 1);
           });
  }
  const char* model = Option(dest, "printer-make-and-model");
  if (model != nullptr && std::strcmp(model, kRawMakeAndModel) == 0) return RawQueueTakesPcl(dest);
  std::string text;
  // A queue whose description the server does not hand out, or one too
  // large to be a driver's, has a driver of its own that nobody here knows.
  return ReadDescription(http, dest.name, text) == Description::kRead && DescriptionTakesPcl(text);
}

}  // namespace

bool DescribesDriverlessQueue(std::string_view ppd) {
  bool anyFilter = false;
  for (const Entry& entry : Entries(ppd)) {
    if (entry.keyword != "*cupsFilter2") continue;
    const std::vector<std::string_view> words = Words(entry.value);
    if (words.size() < 2 || !IsOneOf(words[1], kDriverlessFormats)) return false;
    anyFilter = true;
  }
  return anyFilter;
}

bool DescriptionTakesPcl(std::string_view ppd) {
  if (DescribesDriverlessQueue(ppd)) return false;
  bool pclDriver = false;  // foomatic's driver, Gutenprint's
  bool pclFilter = false;
  bool pclCommandSet = false;
  for (const Entry& entry : Entries(ppd)) {
    const std::vector<std::string_view> words = Words(entry.value);
    if (entry.keyword == "*cupsFilter2" || entry.keyword == "*cupsFilter") {
      // "SOURCE COST PROGRAM", or "SOURCE FINAL COST PROGRAM".
      if (words.empty()) continue;
      const std::string_view program = words.back();
      const std::string_view base = program.substr(program.rfind('/') + 1);
      if (IsOneOf(base, kPclFilters)) pclFilter = true;
      if (entry.keyword == "*cupsFilter2" && words.size() >= 2 && IsOneOf(words[1], kPclFormats))
        pclFilter = true;
    } else if (entry.keyword == "*FoomaticIDs") {
      // "PRINTER DRIVER", unquoted: the driver that foomatic-rip runs.
      if (words.size() >= 2 && IsPclDriverName(words[1])) pclDriver = true;
    } else if (entry.keyword == "*StpDriverName") {
      if (!words.empty() && StartsWithIgnoringCase(words[0], "pcl-")) pclDriver = true;
    } else if (entry.keyword == "*1284DeviceID") {
      const std::vector<std::string_view> sets = CommandSets(entry.value);
      if (std::any_of(sets.begin(), sets.end(), NamesPcl)) pclCommandSet = true;
    }
  }
  return pclFilter || pclDriver || pclCommandSet;
}

bool QueueTakesPcl(PrintServerConnection& http, const cups_dest_t& dest) {
  const PrintServerConnection::DeadlineGuard guard = http.AnswerWithin(kPrintServerTimeout);
  return TakesPcl(http, dest, 0);
}

bool PrinterTakesPcl(const std::string& printerName) {
  std::string failure;
  PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) RaisePrinterError(failure);
  DestinationPtr dest = GetNamedDestination(http.get(), printerName);
  if (dest == nullptr) {
    RaiseIfServerLost(http);
    return false;
  }
  return QueueTakesPcl(http, *dest);
}

std::string PclRefusedMessage(const std::string& queue) {
  return queue +
         " does not print PCL; send the listing as a PDF (/pdf), or leave the choice to "
         "VornPrint";
}

std::optional<Paper> QueueDefaultPaper(const PrintServerConnection& http, cups_dest_t& dest) {
  const char* model = Option(dest, "printer-make-and-model");
  if (model == nullptr || std::strcmp(model, kRawMakeAndModel) == 0) return std::nullopt;
  cups_dinfo_t* info = Cups().cupsCopyDestInfo(http.get(), &dest);
  if (info == nullptr) {
    RaiseIfServerLost(http);
    return std::nullopt;
  }
  // The queue's own media-default, as lp would print on it: libcups's
  // cupsGetDestMediaDefault prefers a size of its own choosing and answers
  // Letter for a queue whose driver defaults to A4.
  std::string media;
  if (ipp_attribute_t* mediaDefault = Cups().cupsFindDestDefault(http.get(), &dest, info, "media"))
    if (const char* keyword = Cups().ippGetString(mediaDefault, 0, nullptr)) media = keyword;
  cups_size_t size{};
  const bool found =
      media.empty()
          ? Cups().cupsGetDestMediaDefault(http.get(), &dest, info, 0, &size) != 0
          : Cups().cupsGetDestMediaByName(http.get(), &dest, info, media.c_str(), 0, &size) != 0;
  Cups().cupsFreeDestInfo(info);
  if (std::optional<Paper> named = PaperByName(found ? size.media : media)) return named;
  if (!found) return std::nullopt;
  return PaperOfSize(size);
}

}  // namespace vorn
