#include "window/status/date_texts.h"

#include <array>

namespace vorn {
namespace {

// One strftime field in the locale's language.
QString LocaleField(const char* format, const std::tm& when) {
  std::array<char, 128> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), format, &when);
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(length));
}

QString Weekday(const std::tm& when) { return LocaleField("%A", when); }
QString Month(const std::tm& when) { return LocaleField("%B", when); }

// "10:22 pm": the 12-hour clock without a leading zero.
QString ClockTime(const std::tm& when) {
  const int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  return QString::asprintf("%d:%02d %s", hour, when.tm_min, when.tm_hour < 12 ? "am" : "pm");
}

// "June 19, 2003".
QString MonthDayYear(const std::tm& when) {
  return Month(when) + QString::asprintf(" %d, %d", when.tm_mday, when.tm_year + 1900);
}

}  // namespace

QString DateTimeLabelText(const std::tm& when) {
  return " " + Weekday(when) + " " + MonthDayYear(when) + " " + ClockTime(when) + " ";
}

QString BuildTimeText(const std::tm& when) {
  return Weekday(when) + ", " + MonthDayYear(when) + " at " + ClockTime(when);
}

}  // namespace vorn
