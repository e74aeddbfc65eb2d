// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace vorn::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes to name (directories on the way are made); returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string MakeDirectory(const std::string& name) const;

 private:
  std::string path_;
};

// The whole file, or the empty string when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace vorn::testing
