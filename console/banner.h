// The two lines every run starts with.
#pragma once

#include <ostream>

namespace vorn::console {

void WriteBanner(std::ostream& out);

}  // namespace vorn::console
