#include "engine/listing/clock.h"

namespace vorn {
namespace {

std::string LocaleName(const char* format, const std::tm& when) {
  char name[128];
  std::size_t length = std::strftime(name, sizeof name, format, &when);
  return std::string(name, length);
}

}  // namespace

DateNames Clock::NamesOf(const std::tm& when) const {
  return {LocaleName("%A", when), LocaleName("%B", when), DateNamesEncoding()};
}

std::tm SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace vorn
