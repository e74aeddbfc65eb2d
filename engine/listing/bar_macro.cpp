#include "engine/listing/bar_macro.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/job/uprnraw.h"

namespace vorn {
namespace {

void Send(std::string_view bytes) {
  UPrnRaw::WriteData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Sends prefix, value in decimal, suffix as one write.
void SendNumbered(std::string_view prefix, std::int32_t value, char suffix) {
  char command[32];
  char* out = command;
  for (char c : prefix) *out++ = c;
  out = std::to_chars(out, command + sizeof command - 1, value).ptr;
  *out++ = suffix;
  Send(std::string_view(command, static_cast<std::size_t>(out - command)));
}

void SendBar(std::int32_t v, std::int32_t barHeight, const PageLayout& layout) {
  SendNumbered("\x1b&a", v, 'V');
  SendNumbered("\x1b*c", layout.BarWidthDots, 'A');
  SendNumbered("\x1b*c", barHeight, 'V');
  Send("\x1b*c10G");
  Send("\x1b*c2P");
}

}  // namespace

void ShadeIt(const ListingOptions& options, const PageLayout& layout) {
  const std::int32_t h = options.BarHeight * layout.LinePitch;
  const std::int32_t period = 2 * h;
  const std::int32_t textHeight = layout.LinePitch * layout.LinesPerPage;
  Send("\x1b&f1Y");
  Send("\x1b&f0X");
  Send("\x1b&f0S");
  if (ConventionsOf(options.Variant).colorCommand && options.Color) Send("\x1b*v10S");
  SendBar(0, h, layout);
  // The bars stand at every multiple of 2h from h up to the text height.
  for (std::int32_t v = period; v < textHeight; v += period) SendBar(v, h, layout);
  Send("\x1b&f1S");
  Send("\x1b&f1X");
  Send("\x1b&f4X");
}

}  // namespace vorn
