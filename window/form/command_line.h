// The files named on the window program's command line, as a file manager's
// "Open with" names them (the desktop entry's %F): each is added to the
// list as Open adds it, ticked, in order. A name is taken as the Open
// dialog takes a typed one; a name that then names no file is reported as
// the dialog reports it, and left out.
#pragma once

#include <QByteArray>
#include <QList>

namespace vorn {

class TfrmMain;

// The names after the program's own, as the system's bytes; argc and argv
// as QApplication left them, without Qt's options.
QList<QByteArray> CommandLineNames(int argc, char** argv);

// Adds the files the names name, relative ones in the current folder.
void AddCommandLineFiles(TfrmMain& form, const QList<QByteArray>& names);

}  // namespace vorn
