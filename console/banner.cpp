#include "console/banner.h"

#include "console/console_lines.h"

namespace vorn::console {

void WriteBanner(std::ostream& out) {
  WriteLine(out, "");
  WriteLine(out, "   [son of VornList]");
}

}  // namespace vorn::console
