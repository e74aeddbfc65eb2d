// A text document as a listing: the job's attributes become the listing's
// options, the document's name its header's title.
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "driver/listing_job.h"
#include "driver/listing_settings.h"
#include "server/job_callbacks.h"
#include "server/job_output.h"
#include "server/job_runs.h"

namespace vorn::server {
namespace {

// The name the user gave the document, else the job's; never the spool
// file's path. PAPPL 1.3 keeps no document-name with the job (its Print-Job
// and Send-Document read it and drop it), so the job's name stands for it:
// CUPS and lp name a job after its document. The header shows only a name
// with a directory part, so a bare file name is shown as one in the current
// directory.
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

// The job's page-ranges as the engine's ranges; none: every page.
std::optional<PageRanges> PagesOf(pappl_job_t* job) {
  ipp_attribute_t* ranges = papplJobGetAttribute(job, "page-ranges");
  if (ranges == nullptr || ippGetValueTag(ranges) != IPP_TAG_RANGE) return std::nullopt;
  std::string text;
  for (int i = 0; i < ippGetCount(ranges); ++i) {
    int last = 0;
    const int first = ippGetRange(ranges, i, &last);
    if (!text.empty()) text += ',';
    text += std::to_string(first) + '-' + std::to_string(last);
  }
  return PageRanges::Parse(text);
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
  listing.pages = PagesOf(job);
  if (const auto paper = FindPclPaper(options.media.size_name)) listing.paperCode = paper->pclCode;
  listing.paper = PaperByName(options.media.size_name);
  for (int i = 0; i < options.num_vendor; ++i)
    ApplyListingSetting(listing.options, options.vendor[i].name, options.vendor[i].value);
  return listing;
}

bool PrintListing(pappl_job_t* job, pappl_device_t* device) {
  // A job cancelled before its document arrived is still handed here, with
  // no file.
  if (papplJobGetFilename(job) == nullptr || JobMustStop(job)) return false;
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
    NoteJobStopped(job);
    return false;
  } catch (const std::exception& e) {
    papplJobSetMessage(job, "%s", e.what());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", e.what());
    return false;
  }
}

}  // namespace

bool PrintTextJob(pappl_job_t* job, pappl_device_t* device, void*) {
  if (!BeginJobRun(job)) return FirstRunOutcome(job);
  const bool printed = PrintListing(job, device);
  EndJobRun(job, printed);
  return printed;
}

}  // namespace vorn::server
