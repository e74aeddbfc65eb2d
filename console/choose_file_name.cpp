#include "console/choose_file_name.h"

namespace vorn::console {
namespace {

// One line without its line end (LF, or CR LF as a Windows-made file or
// terminal sends it), at most kTypedNameLimit bytes of it: the rest of a
// longer line stays unread.
std::string ReadLine(std::istream& in) {
  std::string line;
  for (char c; line.size() < kTypedNameLimit && in.get(c) && c != '\n';) line += c;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string ChooseFileName(const Parameters& parameters, std::ostream& out, std::istream& in) {
  if (std::optional<std::string> value = FirstValue(parameters, 'f')) return *value;
  out << kFilePrompt << std::flush;
  std::string typed = ReadLine(in);
  // The system takes a name up to its first NUL; so does every message.
  return typed.substr(0, typed.find('\0'));
}

}  // namespace vorn::console
