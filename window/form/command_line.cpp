#include "window/form/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>

#include "window/form/GUIVornListUnit.h"
#include "window/form/error_box.h"
#include "window/form/file_names.h"
#include "window/form/file_open_action.h"

namespace vorn {
namespace {

bool IsFile(const QByteArray& path) {
  struct stat info {};
  return stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The current folder's bytes, which need not be text either.
QByteArray CurrentFolder() {
  QByteArray folder(4096, '\0');
  while (getcwd(folder.data(), static_cast<std::size_t>(folder.size())) == nullptr) {
    if (errno != ERANGE) return QFile::encodeName(QDir::currentPath());
    folder.resize(folder.size() * 2);
  }
  folder.truncate(static_cast<qsizetype>(qstrlen(folder.constData())));
  return folder;
}

QByteArray Absolute(const QByteArray& name) {
  if (name.startsWith('/')) return name;
  return CurrentFolder() + '/' + name;
}

}  // namespace

QList<QByteArray> CommandLineNames(int argc, char** argv) {
  QList<QByteArray> names;
  for (int i = 1; i < argc; ++i) names.append(QByteArray(argv[i]));
  return names;
}

// A name as it stands first, so that bytes that are not text still name
// their file; else as the Open dialog reads a typed name.
void AddCommandLineFiles(TfrmMain& form, const QList<QByteArray>& names) {
  QList<QByteArray> files;
  QStringList missing;
  for (const QByteArray& name : names) {
    if (name.isEmpty()) continue;
    if (IsFile(name)) {
      files.append(Absolute(name));
      continue;
    }
    const QString typed =
        ResolveTypedName(QDir::current(), QFile::decodeName(name), form.actOpen->Dialog.DefaultExt);
    const QByteArray resolved = SystemBytes(QDir::current().absoluteFilePath(typed));
    if (IsFile(resolved))
      files.append(resolved);
    else
      missing.append(DisplayName(name));
  }
  form.AddFiles(files);
  for (const QString& name : missing)
    ShowMessage(
        &form,
        name + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given."));
}

}  // namespace vorn
