// ShowUsage: the usage text of the program.
#pragma once

#include <ostream>

namespace vorn::console {

// The 31 lines of the usage text. Its wording is kept as users have always
// seen it, Windows names and the "/6lpi" spelling included.
void ShowUsage(std::ostream& out);

}  // namespace vorn::console
