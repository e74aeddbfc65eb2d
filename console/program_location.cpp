#include "console/program_location.h"

#include <filesystem>
#include <system_error>

namespace vorn::console {
namespace {

std::filesystem::path ProgramFile() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

std::string ProgramDirectory() { return ProgramFile().parent_path().string(); }

std::string ProgramFileName() {
  std::string name = ProgramFile().filename().string();
  return name.empty() ? "VornPrint" : name;
}

}  // namespace vorn::console
