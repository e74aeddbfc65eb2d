// A text document as a listing: the job's attributes become the listing's
// options, the document's name its header's title.
#include <cstring>
#include <exception>
#include <string>

#include "driver/listing_job.h"
#include "driver/listing_settings.h"
#include "server/job_callbacks.h"
#include "server/job_output.h"

namespace vorn::server {
namespace {

// The name the user gave the document, else the job's; never the spool
// file's path. The header shows only a name with a directory part, so a
// bare file name is shown as one in the current directory.
std::string TitleOf(pappl_job_t* job) {
  std::string title = "Untitled";
  const char* jobName = papplJobGetName(job);
  if (jobName != nullptr && *jobName != '\0') title = jobName;
  if (ipp_attribute_t* name = papplJobGetAttribute(job, "document-name")) {
    const char* value = ippGetString(name, 0, nullptr);
    if (value != nullptr && *value != '\0') title = value;
  }
  if (title.find('/') == std::string::npos) title = "./" + title;
  return title;
}

ListingJob ListingJobOf(pappl_job_t* job, const pappl_pr_options_t& options) {
  ListingJob listing;
  listing.textPath = papplJobGetFilename(job);
  listing.title = TitleOf(job);
  listing.copies = options.copies;
  listing.options.Landscape = options.orientation_requested == IPP_ORIENT_LANDSCAPE ||
                              options.orientation_requested == IPP_ORIENT_REVERSE_LANDSCAPE;
  listing.sides = options.sides == PAPPL_SIDES_TWO_SIDED_LONG_EDGE    ? Sides::kTwoSidedLongEdge
                  : options.sides == PAPPL_SIDES_TWO_SIDED_SHORT_EDGE ? Sides::kTwoSidedShortEdge
                                                                      : Sides::kOneSided;
  if (const auto paper = FindPclPaper(options.media.size_name)) listing.paperCode = paper->pclCode;
  listing.paper = PaperByName(options.media.size_name);
  for (int i = 0; i < options.num_vendor; ++i)
    ApplyListingSetting(listing.options, options.vendor[i].name, options.vendor[i].value);
  return listing;
}

}  // namespace

bool PrintTextJob(pappl_job_t* job, pappl_device_t* device, void*) {
  pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, false);
  if (options == nullptr) return false;
  const ListingJob listing = ListingJobOf(job, *options);
  papplJobDeletePrintOptions(options);
  try {
    JobOutput output(job);
    SystemClock clock;
    WriteListingJob(listing, clock, output);
    return output.Deliver(device);
  } catch (const JobStopped&) {
    papplLogJob(job, PAPPL_LOGLEVEL_INFO, "Stopped before the listing was complete.");
    return false;
  } catch (const std::exception& e) {
    papplJobSetMessage(job, "%s", e.what());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", e.what());
    return false;
  }
}

}  // namespace vorn::server
