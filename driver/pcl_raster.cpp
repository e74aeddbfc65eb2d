#include "driver/pcl_raster.h"

#include <array>
#include <cstring>

namespace vorn {
namespace {

// A 16 x 16 Bayer matrix, each level doubling the one before; thresholds
// from 1 to 255, so that white never prints and black always does.
constexpr std::array<std::array<std::uint8_t, 16>, 16> MakeBayer() {
  std::array<std::array<unsigned, 16>, 16> m{};
  for (unsigned size = 1; size < 16; size *= 2) {
    auto previous = m;
    for (unsigned y = 0; y < size; ++y)
      for (unsigned x = 0; x < size; ++x) {
        const unsigned v = previous[y][x];
        m[y][x] = 4 * v;
        m[y][x + size] = 4 * v + 2;
        m[y + size][x] = 4 * v + 3;
        m[y + size][x + size] = 4 * v + 1;
      }
  }
  std::array<std::array<std::uint8_t, 16>, 16> thresholds{};
  for (unsigned y = 0; y < 16; ++y)
    for (unsigned x = 0; x < 16; ++x)
      thresholds[y][x] = static_cast<std::uint8_t>(m[y][x] * 255 / 256 + 1);
  return thresholds;
}

constexpr auto kBayer = MakeBayer();

}  // namespace

void PackBits(const std::uint8_t* row, std::size_t size, std::vector<std::uint8_t>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < size) {
    std::size_t run = 1;
    while (i + run < size && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(257 - run));
      out.push_back(row[i]);
      i += run;
      continue;
    }
    // A literal run up to the next pair of equal bytes.
    std::size_t literal = 1;
    while (i + literal < size && literal < 128 &&
           !(i + literal + 1 < size && row[i + literal] == row[i + literal + 1]))
      ++literal;
    out.push_back(static_cast<std::uint8_t>(literal - 1));
    out.insert(out.end(), row + i, row + i + literal);
    i += literal;
  }
}

void DitherRow(const std::uint8_t* grey, std::uint32_t width, std::uint32_t y, std::uint8_t* bits) {
  std::memset(bits, 0, (width + 7) / 8);
  const auto& thresholds = kBayer[y % 16];
  for (std::uint32_t x = 0; x < width; ++x)
    if (grey[x] < thresholds[x % 16]) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void PclRasterWriter::StartJob(Sides sides) {
  Put("\x1b"
      "E");
  if (sides != Sides::kOneSided) Put(sides == Sides::kTwoSidedLongEdge ? "\x1b&l1S" : "\x1b&l2S");
}

void PclRasterWriter::StartPage(const RasterPage& page) {
  page_ = page;
  pendingBlanks_ = 0;
  std::string setup;
  if (page.paperCode) setup += "\x1b&l" + std::to_string(*page.paperCode) + "A";
  setup += page.landscape ? "\x1b&l1O" : "\x1b&l0O";
  // No top margin, positions in dots, the raster's top row at page.top.
  const std::string dpi = std::to_string(page.dpi);
  setup += "\x1b&l0E\x1b&u" + dpi + "D\x1b*t" + dpi + "R";
  setup += "\x1b*p0x" + std::to_string(page.top) + "Y";
  setup += "\x1b*r" + std::to_string(page.width) + "S\x1b*r" + std::to_string(page.height) + "T";
  setup += "\x1b*r1A\x1b*b2M";
  Put(setup);
}

void PclRasterWriter::WriteRow(const std::uint8_t* bits) {
  std::size_t size = (page_.width + 7) / 8;
  while (size > 0 && bits[size - 1] == 0) --size;
  if (size == 0) {
    ++pendingBlanks_;
    return;
  }
  if (pendingBlanks_ > 0) {
    Put("\x1b*b" + std::to_string(pendingBlanks_) + "Y");
    pendingBlanks_ = 0;
  }
  PackBits(bits, size, packed_);
  Put("\x1b*b" + std::to_string(packed_.size()) + "W");
  sink_.Put(reinterpret_cast<const char*>(packed_.data()), packed_.size());
}

void PclRasterWriter::EndPage() { Put("\x1b*rB\f"); }

void PclRasterWriter::EndJob() {
  Put("\x1b"
      "E");
}

}  // namespace vorn
