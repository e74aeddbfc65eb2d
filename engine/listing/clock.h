// Local date and time, as the listing header shows it.
#pragma once

#include <ctime>
#include <string>

#include "engine/text/text_encoding.h"

namespace vorn {

// The weekday and month names of a date, as the header shows them, and the
// encoding they are written in.
struct DateNames {
  std::string weekday;
  std::string month;
  TextEncoding encoding;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local time, broken down (tm_wday, tm_mon and the rest).
  virtual std::tm Now() const = 0;
  // The names of when's weekday and month: the LC_TIME locale's (strftime's
  // %A and %B) in the locale's character set, unless a clock says otherwise.
  virtual DateNames NamesOf(const std::tm& when) const;
};

// The system's clock in the local time zone.
class SystemClock final : public Clock {
 public:
  std::tm Now() const override;
};

}  // namespace vorn
