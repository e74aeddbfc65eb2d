#include "choose_file_name.h"

namespace vorn::console {
namespace {

// One line without its line end: LF, or CR LF as a Windows-made file or
// terminal sends it.
std::string ReadLine(std::istream& in) {
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string ChooseFileName(const Parameters& parameters, std::ostream& out, std::istream& in) {
  if (std::optional<std::string> value = FirstValue(parameters, 'f')) return *value;
  out << kFilePrompt << std::flush;
  return ReadLine(in);
}

}  // namespace vorn::console
