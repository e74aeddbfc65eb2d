// Qt's own settings kept for the length of one run. Qt's file dialog keeps
// its folder history and view in the user's settings under the "QtProject"
// name; nothing of the program is to be stored between runs, so while this
// object lives the user's settings live in a private temporary folder,
// removed with it.
#pragma once

#include <QTemporaryDir>

namespace vorn {

class SessionSettings {
 public:
  SessionSettings();

 private:
  QTemporaryDir FFolder;
};

}  // namespace vorn
