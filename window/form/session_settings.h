// The Open dialog's settings kept for the length of one run, in memory
// only. Qt's file dialog keeps its folder history and view in the user's
// settings under the "QtProject" name; nothing of the program is to be
// stored between runs, and no folder of its own is to outlast a run that a
// signal ends. So while this object lives the user's settings point where
// no file can be made, and the dialog's state passes from one dialog to the
// next through this object.
#pragma once

#include <QByteArray>

class QFileDialog;

namespace vorn {

class SessionSettings {
 public:
  SessionSettings();

  // The state the last dialog left (history, folder, view), if any.
  void Restore(QFileDialog& dialog) const;
  void Keep(const QFileDialog& dialog);

 private:
  QByteArray FDialogState;
};

}  // namespace vorn
