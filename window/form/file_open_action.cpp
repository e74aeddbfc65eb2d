#include "window/form/file_open_action.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vorn {

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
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
  QFileDialog dialog(qobject_cast<QWidget*>(parent()), Dialog.Title, QDir(Dialog.InitialDir).absolutePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setDefaultSuffix(Dialog.DefaultExt);
  dialog.setSizeGripEnabled(true);
  const QStringList filters = QtNameFilters(Dialog.Filter);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  // The list as the dialog accepted it; asked afterwards, the dialog would
  // give the files in its view's order instead.
  QStringList accepted;
  connect(&dialog, &QFileDialog::filesSelected, this, [&accepted](const QStringList& files) { accepted = files; });
  if (dialog.exec() != QDialog::Accepted || accepted.isEmpty()) return;
  FFiles = accepted;
  // The dialog leaves the program in the folder it chose from.
  QDir::setCurrent(QFileInfo(FFiles.first()).absolutePath());
  emit Accept(this);
}

}  // namespace vorn
