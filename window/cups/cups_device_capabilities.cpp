#include "window/cups/cups_device_capabilities.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "cups/cups_destination.h"
#include "cups/cups_server.h"
#include "window/cups/media_codes.h"

namespace vorn {
namespace {

struct InfoFree {
  void operator()(cups_dinfo_t* info) const noexcept { Cups().cupsFreeDestInfo(info); }
};
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoFree>;

// The destination and what it supports, as one query's context, on a
// connection whose waits are bounded.
struct Destination {
  PrintServerConnection http;
  DestinationPtr dest;
  InfoPtr info;

  // The user's own default (lpoptions) first, else the destination's.
  std::optional<std::string> Default(const char* option) const {
    if (const char* mine = Cups().cupsGetOption(option, dest->num_options, dest->options))
      return std::string(mine);
    ipp_attribute_t* attr = Cups().cupsFindDestDefault(http.get(), dest.get(), info.get(), option);
    if (attr == nullptr) return std::nullopt;
    char text[256];
    Cups().ippAttributeString(attr, text, sizeof text);
    return std::string(text);
  }
  // The default media source: its own default, else the one in the
  // default media collection (where PPD-based queues keep it).
  std::optional<std::string> DefaultSource() const {
    if (std::optional<std::string> source = Default("media-source")) return source;
    const CupsLibrary& cups = Cups();
    ipp_attribute_t* media =
        cups.cupsFindDestDefault(http.get(), dest.get(), info.get(), "media-col");
    ipp_t* collection = media != nullptr ? cups.ippGetCollection(media, 0) : nullptr;
    ipp_attribute_t* source =
        collection != nullptr ? cups.ippFindAttribute(collection, "media-source", IPP_TAG_KEYWORD)
                              : nullptr;
    const char* keyword = source != nullptr ? cups.ippGetString(source, 0, nullptr) : nullptr;
    if (keyword == nullptr) return std::nullopt;
    return std::string(keyword);
  }
};

std::optional<Destination> Open(const QString& device) {
  std::string failure;
  PrintServerConnection http = ConnectToPrintServer(failure);
  if (!http) return std::nullopt;
  DestinationPtr dest = GetNamedDestination(http.get(), device.toStdString());
  if (!dest) return std::nullopt;
  InfoPtr info(Cups().cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return std::nullopt;
  return Destination{std::move(http), std::move(dest), std::move(info)};
}

// Hundredths of a millimetre to tenths.
std::int32_t Tenths(int hundredths) { return (hundredths + 5) / 10; }

// keywords gets each paper's media keyword, in the same order.
std::vector<PaperInfo> ReadPapers(const Destination& d, MediaCodes& codes,
                                  std::vector<std::string>& keywords) {
  std::vector<PaperInfo> papers;
  std::vector<std::string>& seen = keywords;  // a size listed again (other margins) counts once
  const unsigned flags = CUPS_MEDIA_FLAGS_DEFAULT;
  const CupsLibrary& cups = Cups();
  const int count = cups.cupsGetDestMediaCount(d.http.get(), d.dest.get(), d.info.get(), flags);
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (!cups.cupsGetDestMediaByIndex(d.http.get(), d.dest.get(), d.info.get(), i, flags, &size))
      continue;
    if (std::find(seen.begin(), seen.end(), size.media) != seen.end()) continue;
    seen.emplace_back(size.media);
    papers.push_back({PaperName(size.media), codes.PaperCode(size.media), Tenths(size.width),
                      Tenths(size.length)});
  }
  return papers;
}

// The keywords of media-source-supported, in the server's order.
std::vector<std::string> SourceKeywords(const Destination& d) {
  std::vector<std::string> keywords;
  const CupsLibrary& cups = Cups();
  ipp_attribute_t* attr =
      cups.cupsFindDestSupported(d.http.get(), d.dest.get(), d.info.get(), "media-source");
  for (int i = 0; attr != nullptr && i < cups.ippGetCount(attr); ++i)
    if (const char* keyword = cups.ippGetString(attr, i, nullptr)) keywords.emplace_back(keyword);
  return keywords;
}

std::vector<BinInfo> ReadBins(MediaCodes& codes, const std::vector<std::string>& sources) {
  std::vector<BinInfo> bins;
  for (const std::string& source : sources) {
    bins.push_back({BinName(source), codes.BinCode(source)});
  }
  return bins;
}

std::int16_t DuplexCode(const std::string& sides) {
  if (sides == "two-sided-long-edge") return DMDUP_VERTICAL;
  if (sides == "two-sided-short-edge") return DMDUP_HORIZONTAL;
  return DMDUP_SIMPLEX;
}

// IPP print-quality: 3 draft, 4 normal, 5 high.
std::int16_t QualityCode(const std::string& quality) {
  if (quality == "draft" || quality == "3") return DMRES_DRAFT;
  if (quality == "normal" || quality == "4") return DMRES_MEDIUM;
  return DMRES_HIGH;
}

// Portrait, one copy, nothing else known.
TDevMode BlankDevMode() {
  TDevMode mode;
  mode.dmFields = DM_ORIENTATION | DM_COPIES;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  mode.dmCopies = 1;
  return mode;
}

// A fresh device mode: the destination's media, source, sides, quality,
// copies and orientation defaults, in the codes the lists use.
TDevMode ReadDefaults(const Destination& d, const std::vector<PaperInfo>& papers,
                      const std::vector<std::string>& media, const std::vector<BinInfo>& bins,
                      const std::vector<std::string>& sources) {
  TDevMode mode = BlankDevMode();
  mode.dmFields = DM_ORIENTATION | DM_COPIES | DM_PRINTQUALITY | DM_DUPLEX;
  const std::string orientation = d.Default("orientation-requested").value_or("");
  if (orientation == "landscape" || orientation == "4") mode.dmOrientation = DMORIENT_LANDSCAPE;
  const std::optional<std::string> copies = d.Default("copies");
  mode.dmCopies =
      static_cast<std::int16_t>(copies ? std::clamp(std::atoi(copies->c_str()), 1, 9999) : 1);
  mode.dmDuplex = DuplexCode(d.Default("sides").value_or(""));
  mode.dmPrintQuality = QualityCode(d.Default("print-quality").value_or(""));
  cups_size_t size{};
  if (Cups().cupsGetDestMediaDefault(d.http.get(), d.dest.get(), d.info.get(),
                                     CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
    const auto at = std::find(media.begin(), media.end(), size.media);
    if (at != media.end())
      mode.dmPaperSize = papers[static_cast<std::size_t>(at - media.begin())].code;
    mode.dmPaperWidth = static_cast<std::int16_t>(Tenths(size.width));
    mode.dmPaperLength = static_cast<std::int16_t>(Tenths(size.length));
    mode.dmFields |= DM_PAPERSIZE;
  }
  // A job that names no source lets the printer choose: the automatic one.
  const std::string source = d.DefaultSource().value_or("auto");
  if (const auto at = std::find(sources.begin(), sources.end(), source); at != sources.end()) {
    mode.dmDefaultSource = bins[static_cast<std::size_t>(at - sources.begin())].code;
    mode.dmFields |= DM_DEFAULTSOURCE;
  }
  return mode;
}

}  // namespace

std::vector<PaperInfo> CupsDeviceCapabilities::Papers(const QString& device, const TDevMode*) {
  return Read(device).papers;
}

std::vector<BinInfo> CupsDeviceCapabilities::Bins(const QString& device, const TDevMode*) {
  return Read(device).bins;
}

TDevMode CupsDeviceCapabilities::Defaults(const QString& device) { return Read(device).defaults; }

// A destination that cannot be asked now answers nothing and is asked again
// next time.
const CupsDeviceCapabilities::Device& CupsDeviceCapabilities::Read(const QString& device) {
  if (auto known = FDevices.find(device); known != FDevices.end()) return known->second;
  static const Device kNothing{{}, {}, BlankDevMode()};
  const std::optional<Destination> d = Open(device);
  if (!d) return kNothing;
  Device read;
  MediaCodes codes;
  std::vector<std::string> media;
  read.papers = ReadPapers(*d, codes, media);
  const std::vector<std::string> sources = SourceKeywords(*d);
  read.bins = ReadBins(codes, sources);
  read.defaults = ReadDefaults(*d, read.papers, media, read.bins, sources);
  return FDevices.emplace(device, std::move(read)).first->second;
}

}  // namespace vorn
