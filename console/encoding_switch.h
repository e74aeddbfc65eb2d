// The /enc:NAME switch: the encoding the file's text is read in.
#pragma once

#include <optional>

#include "console/parameters.h"
#include "engine/text/text_encoding.h"

namespace vorn::console {

// The choice the first parameter "/enc:NAME" names ("-" or "/" first, "enc"
// in any case, NAME as ParseEncodingName reads it); none without one.
// Raises Exception "Unknown text encoding ..." for a name not known.
std::optional<EncodingChoice> EncodingSwitch(const Parameters& parameters);

}  // namespace vorn::console
