#include "window/form/file_open_action.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>

#include "window/form/file_names.h"

namespace vorn {
namespace {

// "*.*" matches every name, with a dot or without, as it always has on
// Windows; Qt's own "*.*" would pass over README and Makefile.
QString QtPattern(const QString& pattern) {
  return pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
}

// "~" and "~/..." stand for the home folder, as in the dialog itself.
QString WithHome(const QString& name) {
  if (name == u'~' || name.startsWith(QStringLiteral("~/"))) return QDir::homePath() + name.mid(1);
  return name;
}

// Qt's dialog with our rules for typed names. Qt would add the default
// suffix to every typed name without a dot, so that an existing "README" or
// "alpha" (beside "alpha.txt") could not be opened; the names are put right
// before Qt checks that the files exist. The field then stands alone: Qt
// would take the entries its view selected while the names were typed
// instead, and drop a name its filter hides.
class OpenDialog : public QFileDialog {
 public:
  OpenDialog(QWidget* parent, const OpenDialogSettings& settings)
      : QFileDialog(parent, settings.Title, QDir(settings.InitialDir).absolutePath()),
        FDefaultExt(settings.DefaultExt) {}

  void accept() override {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* view = findChild<QListView*>(QStringLiteral("listView"));
    if (edit != nullptr && view != nullptr && !edit->text().isEmpty()) {
      edit->setText(Resolved(edit->text()));
      view->selectionModel()->clearSelection();
      if (AcceptedAsBytes(edit->text())) return QDialog::accept();
    }
    QFileDialog::accept();
  }

  // The chosen files' bytes, where a name was not text (see AcceptedAsBytes).
  QList<QByteArray> Bytes() const { return FBytes; }

 private:
  // Qt checks a name by its text, which names no file when the name is not
  // text in the locale's encoding: such names are found by their bytes, and
  // the dialog accepts when every name is a file one way or the other.
  bool AcceptedAsBytes(const QString& field) {
    QStringList names = {field};
    if (field.contains(u'"')) {
      names.clear();
      const QStringList parts = field.split(u'"');
      for (qsizetype i = 1; i < parts.size(); i += 2) names.append(parts[i]);
    }
    QList<QByteArray> bytes;
    bool needed = false;
    for (const QString& name : names) {
      const QString path = directory().absoluteFilePath(name);
      const bool asText = QFileInfo(path).isFile();
      const QByteArray found = SystemBytes(path);
      struct stat info {};
      if (!asText && !(stat(found.constData(), &info) == 0 && S_ISREG(info.st_mode))) return false;
      needed = needed || !asText;
      bytes.append(found);
    }
    if (needed) FBytes = bytes;
    return needed;
  }

  // The field's names resolved, written back as the dialog reads them: one
  // name plain, several each in double quotes.
  QString Resolved(const QString& field) const {
    const QDir folder = directory();
    if (!field.contains(u'"')) return ResolveTypedName(folder, field, FDefaultExt);
    const QStringList parts = field.split(u'"');
    QStringList names;
    for (qsizetype i = 1; i < parts.size(); i += 2)
      names.append(u'"' + ResolveTypedName(folder, parts[i], FDefaultExt) + u'"');
    return names.join(u' ');
  }

  QString FDefaultExt;
  QList<QByteArray> FBytes;
};

}  // namespace

QString ResolveTypedName(const QDir& folder, const QString& typed, const QString& defaultExt) {
  if (typed.isEmpty() || QFileInfo(folder, typed).exists()) return typed;
  const QString name = WithHome(typed);
  const QFileInfo info(folder, name);
  if (info.exists() || defaultExt.isEmpty() || info.fileName().isEmpty() ||
      info.fileName().contains(u'.'))
    return name;
  const QString withSuffix = info.fileName() + u'.' + defaultExt;
  const QStringList present =
      info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
  QString chosen = withSuffix;
  if (!present.contains(withSuffix))
    for (const QString& entry : present)
      if (entry.compare(withSuffix, Qt::CaseInsensitive) == 0) {
        chosen = entry;
        break;
      }
  return name.left(name.size() - info.fileName().size()) + chosen;
}

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = QtPattern(pattern);
    filters.append(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')');
  }
  return filters;
}

TFileOpen::TFileOpen(QObject* parent) : QAction(parent) {
  connect(this, &QAction::triggered, this, &TFileOpen::Execute);
}

// Qt's own dialog on every desktop, so it behaves the same everywhere. The
// descriptions show as written; the patterns match in any letter case.
// Only the names of existing files are accepted in multiple selection.
void TFileOpen::Execute() {
  OpenDialog dialog(qobject_cast<QWidget*>(parent()), Dialog);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setSizeGripEnabled(true);
  const QStringList filters = QtNameFilters(Dialog.Filter);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  FSettings.Restore(dialog);
  // The list as the dialog accepted it; asked afterwards, the dialog would
  // give the files in its view's order instead.
  QStringList accepted;
  connect(&dialog, &QFileDialog::filesSelected, this,
          [&accepted](const QStringList& files) { accepted = files; });
  const int result = dialog.exec();
  FSettings.Keep(dialog);
  if (result != QDialog::Accepted) return;
  FFileBytes = dialog.Bytes().isEmpty() ? SystemBytesOf(accepted) : dialog.Bytes();
  if (FFileBytes.isEmpty()) return;
  FFiles.clear();
  for (const QByteArray& file : FFileBytes) FFiles.append(DisplayName(file));
  // The dialog leaves the program in the folder it chose from.
  QDir::setCurrent(QFileInfo(FFiles.first()).absolutePath());
  emit Accept(this);
}

}  // namespace vorn
