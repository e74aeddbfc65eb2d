#include "window/printer/spooler_status_event.h"

namespace vorn {

QEvent::Type SpoolerStatusEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace vorn
