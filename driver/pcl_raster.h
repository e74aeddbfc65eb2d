// Pages of pixels as PCL 5 raster graphics, for the printer that takes
// ordinary documents too: each page a raster at 300 or 600 dots per inch,
// rows compressed as TIFF PackBits (compression mode 2), blank rows skipped
// with a vertical offset, grey dithered to black and white.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/byte_sink.h"
#include "driver/listing_job.h"

namespace vorn {

struct RasterPage {
  std::uint32_t width = 0;   // dots in a row
  std::uint32_t height = 0;  // rows
  std::int32_t dpi = 300;
  // The page's top edge in rows from the top of the paper.
  std::uint32_t top = 0;
  std::optional<std::int32_t> paperCode;  // ESC & l # A
  bool landscape = false;
};

class PclRasterWriter {
 public:
  explicit PclRasterWriter(ByteSink& sink) : sink_(sink) {}

  void StartJob(Sides sides);
  void StartPage(const RasterPage& page);
  // One row, 1 bit a dot, black set, the first dot in the high bit.
  void WriteRow(const std::uint8_t* bits);
  void EndPage();
  void EndJob();

 private:
  void Put(const std::string& text) { sink_.Put(text.data(), text.size()); }

  ByteSink& sink_;
  RasterPage page_;
  std::uint32_t pendingBlanks_ = 0;
  std::vector<std::uint8_t> packed_;
};

// Compresses a row as TIFF PackBits: runs of two or more equal bytes as a
// count and the byte, the rest as literal runs.
void PackBits(const std::uint8_t* row, std::size_t size, std::vector<std::uint8_t>& out);

// One row of 8-bit grey (0 black, 255 white) as 1-bit black dots, by an
// ordered dither: 0 always prints, 255 never does.
void DitherRow(const std::uint8_t* grey, std::uint32_t width, std::uint32_t y, std::uint8_t* bits);

}  // namespace vorn
