#include "engine/listing/text_run.h"

#include <atomic>

namespace vorn {
namespace {

// Chosen once, on first use.
std::atomic<TextRunPath>& Chosen() {
  static std::atomic<TextRunPath> chosen{SupportedTextRunPaths().back()};
  return chosen;
}

}  // namespace

std::vector<TextRunPath> SupportedTextRunPaths() {
  std::vector<TextRunPath> paths{TextRunPath::kScalar};
#ifdef __SSE2__
  paths.push_back(TextRunPath::kSse2);
  if (__builtin_cpu_supports("avx2")) paths.push_back(TextRunPath::kAvx2);
#endif
  return paths;
}

TextRunPath ChosenTextRunPath() { return Chosen().load(std::memory_order_relaxed); }

void UseTextRunPath(TextRunPath path) { Chosen().store(path, std::memory_order_relaxed); }

}  // namespace vorn
