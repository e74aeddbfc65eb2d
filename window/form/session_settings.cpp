#include "window/form/session_settings.h"

#include <QFileDialog>
#include <QSettings>

namespace vorn {

// Below a device no folder can be made: Qt reads no settings there and
// writes none, not even a lock file.
SessionSettings::SessionSettings() {
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/settings"));
}

void SessionSettings::Restore(QFileDialog& dialog) const {
  if (!FDialogState.isEmpty()) dialog.restoreState(FDialogState);
}

void SessionSettings::Keep(const QFileDialog& dialog) { FDialogState = dialog.saveState(); }

}  // namespace vorn
