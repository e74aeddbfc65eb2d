#include "server/listing_printer_driver.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "driver/listing_settings.h"
#include "server/job_callbacks.h"
#include "server/printer_status.h"

namespace vorn::server {
namespace {

constexpr const char* kPclFormat = "application/vnd.hp-pcl";

// The text formats a listing is made of: plain text and the program
// sources and scripts that CUPS and its clients name by their own types.
constexpr std::array<const char*, 7> kTextFormats{
    "text/plain",
    "text/css",
    "text/csv",
    "application/x-csource",
    "application/x-shell",
    "application/x-perl",
    "application/x-cshell",
};

pappl_pr_driver_t kDrivers[] = {
    {kDriverName, "VornPrint PCL listing printer", "MFG:HP;CMD:PCL;", nullptr},
};

// A quarter inch all round, what a PCL laser cannot mark.
constexpr int kMargin = 635;

void AddVendorAttributes(pappl_pr_driver_data_t* data, ipp_t* attributes) {
  for (const ListingSetting& setting : ListingSettings()) {
    if (data->num_vendor >= PAPPL_MAX_VENDOR) break;
    data->vendor[data->num_vendor++] = setting.name;
    const std::string defaultName = std::string(setting.name) + "-default";
    const std::string supportedName = std::string(setting.name) + "-supported";
    if (setting.integer) {
      std::vector<int> values;
      for (const char* value : setting.values) values.push_back(std::stoi(value));
      ippAddInteger(attributes, IPP_TAG_PRINTER, IPP_TAG_INTEGER, defaultName.c_str(),
                    std::stoi(setting.defaultValue));
      ippAddIntegers(attributes, IPP_TAG_PRINTER, IPP_TAG_INTEGER, supportedName.c_str(),
                     static_cast<int>(values.size()), values.data());
    } else {
      ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, defaultName.c_str(), nullptr,
                   setting.defaultValue);
      ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, supportedName.c_str(),
                    static_cast<int>(setting.values.size()), nullptr, setting.values.data());
    }
  }
}

// What IPP Everywhere asks of every printer and PAPPL 1.3 does not say
// itself: no preferred attributes to offer, the overrides a client may
// name, and the one rendering intent of a printer that has no colour.
void AddEverywhereAttributes(ipp_t* attributes) {
  ippAddBoolean(attributes, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
  static const char* const kOverrides[] = {"document-number", "pages"};
  ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "overrides-supported",
                static_cast<int>(std::size(kOverrides)), nullptr, kOverrides);
  ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default",
               nullptr, "auto");
  ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported",
               nullptr, "auto");
}

// PAPPL refuses page-ranges in a job unless the driver says it takes them:
// a listing's pages are picked by the engine, raster pages by PAPPL.
void AddPageRanges(ipp_t* attributes) {
  ippAddBoolean(attributes, IPP_TAG_PRINTER, "page-ranges-supported", 1);
}

void SetMedia(pappl_media_col_t& media, const PclPaper& paper, const char* source) {
  media = {};
  media.bottom_margin = media.top_margin = kMargin;
  media.left_margin = media.right_margin = kMargin;
  media.size_width = paper.widthHundredthsMm;
  media.size_length = paper.lengthHundredthsMm;
  std::strncpy(media.size_name, paper.pwgName, sizeof media.size_name - 1);
  std::strncpy(media.source, source, sizeof media.source - 1);
  std::strncpy(media.type, "stationery", sizeof media.type - 1);
}

// A document of unknown type that is text: no NUL bytes and no PCL or PJL
// start. PAPPL has recognised its own formats before it asks.
const char* TypeOfDocument(const unsigned char* header, size_t size, void*) {
  if (size == 0 || header[0] == 0x1b || (size >= 4 && std::memcmp(header, "@PJL", 4) == 0))
    return nullptr;
  for (size_t i = 0; i < size; ++i)
    if (header[i] == 0) return nullptr;
  return "text/plain";
}

}  // namespace

pappl_pr_driver_t* Drivers() { return kDrivers; }
int DriverCount() { return static_cast<int>(std::size(kDrivers)); }

void AddTextFormats(pappl_system_t* system) {
  for (const char* format : kTextFormats)
    papplSystemAddMIMEFilter(system, format, kPclFormat, PrintTextJob, nullptr);
  papplSystemSetMIMECallback(system, TypeOfDocument, nullptr);
}

bool SetUpDriver(pappl_system_t*, const char* driverName, const char*, const char*,
                 pappl_pr_driver_data_t* data, ipp_t** attributes, void*) {
  if (std::strcmp(driverName, kDriverName) != 0) return false;
  data->printfile_cb = PrintPclJob;
  data->rstartjob_cb = StartRasterJob;
  data->rstartpage_cb = StartRasterPage;
  data->rwriteline_cb = WriteRasterLine;
  data->rendpage_cb = EndRasterPage;
  data->rendjob_cb = EndRasterJob;
  data->identify_cb = IdentifyPrinter;
  data->status_cb = UpdatePrinterStatus;
  data->has_supplies = true;
  data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;

  data->format = kPclFormat;
  std::strncpy(data->make_and_model, "VornPrint PCL Listing Printer",
               sizeof data->make_and_model - 1);
  data->ppm = 20;
  data->kind = PAPPL_KIND_DOCUMENT;
  data->orient_default = IPP_ORIENT_PORTRAIT;
  data->color_supported = PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME;
  data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
  data->content_default = PAPPL_CONTENT_AUTO;
  data->quality_default = IPP_QUALITY_NORMAL;
  data->scaling_default = PAPPL_SCALING_AUTO;
  data->raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
  data->force_raster_type = PAPPL_PWG_RASTER_TYPE_NONE;
  data->duplex = PAPPL_DUPLEX_NORMAL;
  data->sides_supported =
      PAPPL_SIDES_ONE_SIDED | PAPPL_SIDES_TWO_SIDED_LONG_EDGE | PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  data->sides_default = PAPPL_SIDES_ONE_SIDED;
  data->num_resolution = 2;
  data->x_resolution[0] = data->y_resolution[0] = 300;
  data->x_resolution[1] = data->y_resolution[1] = 600;
  data->x_default = data->y_default = 300;
  data->borderless = false;
  data->left_right = kMargin;
  data->bottom_top = kMargin;

  data->num_media = 0;
  for (const PclPaper& paper : PclPapers()) data->media[data->num_media++] = paper.pwgName;
  data->num_source = 2;
  data->source[0] = "auto";
  data->source[1] = "manual";
  SetMedia(data->media_default, PclPapers()[0], "auto");
  SetMedia(data->media_ready[0], PclPapers()[0], "auto");
  SetMedia(data->media_ready[1], PclPapers()[0], "manual");
  data->num_type = 1;
  data->type[0] = "stationery";

  *attributes = ippNew();
  AddVendorAttributes(data, *attributes);
  AddEverywhereAttributes(*attributes);
  AddPageRanges(*attributes);
  return true;
}

const char* DriverForDevice(const char*, const char*, const char* deviceId, void*) {
  if (deviceId == nullptr) return nullptr;
  cups_option_t* pairs = nullptr;
  const int count = papplDeviceParseID(deviceId, &pairs);
  const char* command = cupsGetOption("COMMAND SET", count, pairs);
  if (command == nullptr) command = cupsGetOption("CMD", count, pairs);
  const bool pcl = command != nullptr && std::strstr(command, "PCL") != nullptr;
  cupsFreeOptions(count, pairs);
  return pcl ? kDriverName : nullptr;
}

}  // namespace vorn::server
