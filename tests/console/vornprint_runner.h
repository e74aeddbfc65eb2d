// Runs the built VornPrint as a process the way a user would, at a fixed
// time, and says what the printer must receive for a run.
#pragma once

#include <array>

#include <string>
#include <vector>

#include "console/parameters.h"
#include "engine/listing/listing_options.h"
#include "tests/reliability/reference_listing.h"
#include "tests/support/child_process.h"

namespace vorn::testing {

struct VornPrintCall {
  console::Parameters parameters;
  std::string workingDirectory = "";
  std::vector<std::string> environment = {};  // NAME=VALUE, over the test's own
  std::string program = "";                   // empty: the built VornPrint
  bool asUnprivilegedUser = false;            // as nobody when the test runs as root
};

// The built program's path.
std::string BuiltVornPrint();

// The run under a clock that starts at the fixed time, in UTC and the C
// locale, so that the listing's header is known.
ChildRun FixedTimeRun(const VornPrintCall& call);

ChildResult RunVornPrintProgram(const VornPrintCall& call, const std::string& input = "");

// What a printer receives for the file at path with these options, printed
// at the fixed time on Letter (or the paper of these logical page widths),
// as the reference model has it.
std::string ExpectedListing(const std::string& path, const ListingOptions& options,
                            std::array<int, 2> paperWidthDots = {reference::kLetterWidthDots[0],
                                                                 reference::kLetterWidthDots[1]});
// The same for a file whose text is given, listed under the name path.
std::string ExpectedListingOf(const std::string& text, const std::string& path,
                              const ListingOptions& options);

}  // namespace vorn::testing
