#include "cups_test_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "vorn_error.h"

namespace vorn::testing {

std::string ErrorOf(const std::function<void()>& action, const std::string& typeName) {
  try {
    action();
  } catch (const VornError& error) {
    EXPECT_EQ(error.TypeName(), typeName) << error.what();
    return error.what();
  }
  ADD_FAILURE() << "no error raised, expected one of type " << typeName;
  return {};
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-cups-test.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a directory from " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  hadValue_ = old != nullptr;
  if (hadValue_) oldValue_ = old;
  if (value != nullptr)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (hadValue_)
    ::setenv(name_.c_str(), oldValue_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace vorn::testing
