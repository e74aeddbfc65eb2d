// What the printer does with each kind of document: a text is printed as a
// listing, pages of pixels (PWG raster, Apple raster, JPEG, which PAPPL
// decodes) as PCL raster graphics, and PCL as it is. The callbacks PAPPL
// calls; none lets an exception out into PAPPL.
#pragma once

#include <pappl/pappl.h>

namespace vorn::server {

// The MIME filter of a text document: the job's listing, with the job's
// options and the printer's defaults, to the device.
bool PrintTextJob(pappl_job_t* job, pappl_device_t* device, void* data);

// A PCL document as it is, once per copy.
bool PrintPclJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned page);
bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned y, const unsigned char* line);
bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   unsigned page);
bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace vorn::server
