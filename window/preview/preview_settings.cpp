#include "window/preview/preview_settings.h"

#include <tuple>

namespace vorn {
namespace {

auto Fields(const PreviewSettings& s) {
  const ListingOptions& o = s.options;
  const PageLayout& l = s.layout;
  return std::tuple(o.Variant, o.Landscape, o.Compressed, o.LinesPerInch, o.IbmSymbolSet,
                    o.LinePrinterFont, o.BarHeight, o.Color, o.PrintBars, o.Encoding, l.Columns,
                    l.PageLengthHalfInches, l.BarWidthHalfInches, s.paper.widthPoints,
                    s.paper.heightPoints, s.paper.metric);
}

}  // namespace

bool SamePages(const PreviewSettings& a, const PreviewSettings& b) {
  return Fields(a) == Fields(b);
}

}  // namespace vorn
