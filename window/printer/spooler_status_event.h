// The event that tells a window how many jobs the print server still holds,
// as the spooler's status message did.
#pragma once

#include <QEvent>

namespace vorn {

class SpoolerStatusEvent final : public QEvent {
 public:
  explicit SpoolerStatusEvent(int jobCount) : QEvent(EventType()), FJobCount(jobCount) {}

  int JobCount() const { return FJobCount; }
  static QEvent::Type EventType();

 private:
  int FJobCount;
};

}  // namespace vorn
