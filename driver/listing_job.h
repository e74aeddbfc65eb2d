// A text print job as a greenbar listing: the text's bytes, the title its
// header shows in place of a path, the listing's options, and what a print
// job adds to them (copies, paper, two-sided printing, page ranges). Shared by every
// front end that receives text as a print job (the printer application, a
// filter); none of it knows where the job came from.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "driver/byte_sink.h"
#include "engine/job/job_settings.h"
#include "engine/listing/formatter.h"
#include "engine/listing/listing_options.h"

namespace vorn {

struct ListingJob {
  // The spooled text, read as the engine reads a file.
  std::string textPath;
  // The header's file part: the document's name, never a spool path.
  std::string title;
  ListingOptions options;
  std::int32_t copies = 1;
  // Two-sided printing and page ranges are the engine's job settings: its
  // duplex command after the reset, its page selection.
  Sides sides = Sides::kOneSided;
  std::optional<PageRanges> pages;
  // The PCL paper size code (ESC & l # A); none: the printer's default.
  std::optional<std::int32_t> paperCode;
  // The paper the listing is laid out for (its columns); none: the
  // system's.
  std::optional<Paper> paper;
};

// Writes the job's listing to sink: each copy is the engine's listing of the
// text (only the pages in the job's ranges, its two-sided command right
// after the printer reset), with the paper command placed after the reset
// too (which would otherwise undo it). Every copy shows the same date: the
// clock is read once. Raises the engine's errors (a range that holds no
// printed page among them) and the sink's; the sink then holds a partial
// job, which the caller discards.
ListingReport WriteListingJob(const ListingJob& job, const Clock& clock, ByteSink& sink);

// The commands WriteListingJob places after the reset, for a reader that
// checks a job's bytes.
std::string JobCommands(const ListingJob& job);

}  // namespace vorn
