#include "window/form/session_settings.h"

#include <QSettings>

namespace vorn {

// Without a temporary folder the settings point below a file, where no
// folder can be made and nothing can be written.
SessionSettings::SessionSettings() {
  const QString folder = FFolder.isValid() ? FFolder.path() : QStringLiteral("/dev/null/settings");
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, folder);
}

}  // namespace vorn
