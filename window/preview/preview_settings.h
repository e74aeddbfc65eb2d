// What a preview shows a listing with: the form's options and layout, and
// the paper of the printer it goes to.
#pragma once

#include "engine/job/paper.h"
#include "engine/listing/listing_options.h"

namespace vorn {

struct PreviewSettings {
  ListingOptions options;
  // The layout table's fields for the options; the engine derives the rest.
  PageLayout layout;
  Paper paper;
};

// Whether two settings give the same pages: every option that reaches the
// listing's bytes (the text encoding among them), and the paper's size and kind. The printer index
// does not count; the paper stands for the printer.
bool SamePages(const PreviewSettings& a, const PreviewSettings& b);

}  // namespace vorn
