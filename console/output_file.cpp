#include "console/output_file.h"

#include <sys/stat.h>

#include "engine/base/vorn_error.h"

namespace vorn::console {

std::optional<std::string> OutputFile(const Parameters& parameters) {
  return FirstValue(parameters, 'o');
}

void RefuseOutputOverInput(const std::string& output, const std::string& input) {
  struct stat out {}, in {};
  if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0) return;
  if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
    RaiseException("Output file is the input file: " + output + " @ StartJob");
}

}  // namespace vorn::console
