// Pages of pixels as PCL raster graphics. PAPPL hands each page's rows at
// the job's resolution, the whole sheet wide; the printer cannot mark its
// left and right margins, and its raster's first dot lies at the left
// margin, so each row is cut to the printable width.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "driver/listing_settings.h"
#include "driver/pcl_raster.h"
#include "server/job_callbacks.h"
#include "server/job_output.h"
#include "server/job_runs.h"

namespace vorn::server {
namespace {

struct RasterJob {
  explicit RasterJob(pappl_job_t* job) : output(job), writer(output) {}

  JobOutput output;
  PclRasterWriter writer;
  std::uint32_t left = 0;   // dots cut from each row's start
  std::uint32_t width = 0;  // dots kept
  std::vector<std::uint8_t> grey;
  std::vector<std::uint8_t> bits;
};

// Each run of a job has a thread of its own, and PAPPL may run one job
// twice at once (job_runs.h): the state is the thread's, not the job's.
// A run that PAPPL leaves without its end (a document it could not read)
// ends with its thread.
struct RasterRun {
  pappl_job_t* job = nullptr;  // the first run's, until its end
  std::unique_ptr<RasterJob> state;
  RasterRun() = default;
  RasterRun(const RasterRun&) = delete;
  RasterRun& operator=(const RasterRun&) = delete;
  ~RasterRun() {
    if (job != nullptr) EndJobRun(job, false);
  }
};
thread_local RasterRun current;
thread_local bool secondRun = false;

RasterJob* StateOf(pappl_job_t*) { return current.state.get(); }

// Ends the run: its state goes, and its outcome is told to a second run.
void Discard(pappl_job_t* job, bool printed = false) {
  if (current.job == nullptr) return;
  current.state.reset();
  current.job = nullptr;
  EndJobRun(job, printed);
}

// Runs step; an exception ends the job's raster with false.
template <typename Step>
bool Guarded(pappl_job_t* job, Step step) {
  try {
    return step();
  } catch (const JobStopped&) {
    NoteJobStopped(job);
  } catch (const std::exception& e) {
    papplJobSetMessage(job, "%s", e.what());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", e.what());
  }
  Discard(job);
  return false;
}

std::uint32_t Dots(int hundredthsMm, unsigned dpi) {
  return static_cast<std::uint32_t>(static_cast<long long>(hundredthsMm) * dpi / 2540);
}

}  // namespace

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*) {
  secondRun = !BeginJobRun(job);
  if (secondRun) return true;
  current.job = job;
  return Guarded(job, [&] {
    auto state = std::make_unique<RasterJob>(job);
    state->writer.StartJob(
        options->sides == PAPPL_SIDES_TWO_SIDED_LONG_EDGE    ? Sides::kTwoSidedLongEdge
        : options->sides == PAPPL_SIDES_TWO_SIDED_SHORT_EDGE ? Sides::kTwoSidedShortEdge
                                                             : Sides::kOneSided);
    current.state = std::move(state);
    return true;
  });
}

bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned) {
  if (secondRun) return true;
  RasterJob* state = StateOf(job);
  if (state == nullptr) return false;
  return Guarded(job, [&] {
    const auto& header = options->header;
    const unsigned dpi = header.HWResolution[0];
    const std::uint32_t left = std::min(Dots(options->media.left_margin, dpi), header.cupsWidth);
    const std::uint32_t right =
        std::min(Dots(options->media.right_margin, dpi), header.cupsWidth - left);
    state->left = left;
    state->width = header.cupsWidth - left - right;
    state->grey.assign(state->width, 255);
    state->bits.assign((state->width + 7) / 8, 0);
    RasterPage page;
    page.width = state->width;
    page.height = header.cupsHeight;
    page.dpi = static_cast<std::int32_t>(dpi);
    if (const auto paper = FindPclPaper(options->media.size_name)) page.paperCode = paper->pclCode;
    state->writer.StartPage(page);
    return true;
  });
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned y,
                     const unsigned char* line) {
  if (secondRun) return true;
  RasterJob* state = StateOf(job);
  if (state == nullptr) return false;
  return Guarded(job, [&] {
    const auto& header = options->header;
    // Black is 0 in the grey spaces (sgray, W), the set bit or 255 in K.
    const bool blackIsHigh = header.cupsColorSpace == CUPS_CSPACE_K;
    if (header.cupsBitsPerColor == 1) {
      std::fill(state->bits.begin(), state->bits.end(), 0);
      for (std::uint32_t x = 0; x < state->width; ++x) {
        const std::uint32_t from = x + state->left;
        const bool set = (line[from / 8] >> (7 - from % 8)) & 1;
        if (set == blackIsHigh) state->bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    } else {
      const unsigned step = header.cupsBitsPerPixel / 8;  // the first byte of a pixel
      for (std::uint32_t x = 0; x < state->width; ++x) {
        const std::uint8_t value = line[(x + state->left) * step];
        state->grey[x] = blackIsHigh ? static_cast<std::uint8_t>(255 - value) : value;
      }
      DitherRow(state->grey.data(), state->width, y, state->bits.data());
    }
    state->writer.WriteRow(state->bits.data());
    return true;
  });
}

bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
  if (secondRun) return true;
  RasterJob* state = StateOf(job);
  if (state == nullptr) return false;
  return Guarded(job, [&] {
    state->writer.EndPage();
    return true;
  });
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  if (secondRun) {
    secondRun = false;
    return FirstRunOutcome(job);
  }
  RasterJob* state = StateOf(job);
  if (state == nullptr) return false;
  const bool delivered = Guarded(job, [&] {
    state->writer.EndJob();
    return state->output.Deliver(device);
  });
  Discard(job, delivered);
  return delivered;
}

namespace {

bool PassPcl(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  // PCL's pages are not known without interpreting it: a range is refused
  // rather than every page printed.
  if (papplJobGetAttribute(job, "page-ranges") != nullptr) {
    papplJobSetMessage(job, "A page range cannot be applied to a PCL document.");
    return false;
  }
  return Guarded(job, [&] {
    JobOutput output(job);
    for (int copy = 0; copy < std::max(options->copies, 1); ++copy) {
      const int fd = open(papplJobGetFilename(job), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return false;
      char buffer[65536];
      ssize_t got;
      while ((got = read(fd, buffer, sizeof buffer)) > 0)
        output.Put(buffer, static_cast<std::size_t>(got));
      close(fd);
      if (got < 0) return false;
    }
    return output.Deliver(device);
  });
}

}  // namespace

bool PrintPclJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  if (!BeginJobRun(job)) return FirstRunOutcome(job);
  const bool printed = PassPcl(job, options, device);
  EndJobRun(job, printed);
  return printed;
}

}  // namespace vorn::server
