// The standard file-open action: shows its own Open dialog and, when the
// user accepts it, keeps the chosen files and raises Accept. A typed name
// is taken as typed when it names an existing file; otherwise the default
// extension is added to a name without one.
#pragma once

#include <QAction>
#include <QDir>
#include <QStringList>

#include "window/form/session_settings.h"

namespace vorn {

// The Open dialog's settings, a filter written as "description|patterns|..."
// with ";" between patterns.
struct OpenDialogSettings {
  QString Title;
  QString Filter;
  QString DefaultExt;
  QString InitialDir;
};

// A typed name as the file it names, in folder: as typed when such a file
// exists; otherwise, when its last part has no suffix, with the default
// suffix, in the letter case of an existing file of that name where there
// is one. "~" stands for the home folder.
QString ResolveTypedName(const QDir& folder, const QString& typed, const QString& defaultExt);

// The filter's pairs as Qt name filters, "description (pattern pattern)";
// "*.*" becomes "*", which matches names without a dot as well.
QStringList QtNameFilters(const QString& filter);

class TFileOpen : public QAction {
  Q_OBJECT

 public:
  explicit TFileOpen(QObject* parent = nullptr);

  OpenDialogSettings Dialog;
  // The files of the last accepted dialog, in the order it gave them.
  QStringList Files() const { return FFiles; }
  // The same files as the system's bytes, which need not be text.
  QList<QByteArray> FileBytes() const { return FFileBytes; }

 signals:
  void Accept(QObject* Sender);

 private:
  void Execute();

  QStringList FFiles;
  QList<QByteArray> FFileBytes;
  // The dialog's history lasts as long as the action, and no longer.
  SessionSettings FSettings;
};

}  // namespace vorn
