#include "banner.h"

#include "console_lines.h"

namespace vorn::console {

void WriteBanner(std::ostream& out) {
  WriteLine(out, "");
  WriteLine(out, "   [son of VornList]");
}

}  // namespace vorn::console
