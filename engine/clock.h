// Local date and time, as the listing header shows it.
#pragma once

#include <ctime>

namespace vorn {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local time, broken down (tm_wday, tm_mon and the rest).
  virtual std::tm Now() const = 0;
};

// The system's clock in the local time zone.
class SystemClock final : public Clock {
 public:
  std::tm Now() const override;
};

}  // namespace vorn
