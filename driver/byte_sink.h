// Where a print job's bytes go: a printer's device, a file, a filter's
// standard output. The job writers here know nothing else of it.
#pragma once

#include <cstddef>

namespace vorn {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Passes all size bytes on, or raises the destination's error.
  virtual void Put(const char* data, std::size_t size) = 0;
};

}  // namespace vorn
