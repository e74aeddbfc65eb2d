#include "window/form/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <memory>

namespace vorn {
namespace {

bool Exists(const QByteArray& bytes) {
  struct stat info {};
  return lstat(bytes.constData(), &info) == 0;
}

// The entry of folder whose name reads as text; text's own bytes if none.
QByteArray EntryReadingAs(const QByteArray& folder, const QString& text) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.constData()), closedir);
  if (dir)
    while (const dirent* entry = readdir(dir.get())) {
      const QByteArray name(entry->d_name);
      if (QFile::decodeName(name) == text) return name;
    }
  return QFile::encodeName(text);
}

}  // namespace

QByteArray SystemBytes(const QString& path) {
  const QByteArray plain = QFile::encodeName(path);
  if (!path.contains(QChar::ReplacementCharacter) || Exists(plain)) return plain;
  QByteArray bytes;
  const QStringList parts = path.split(u'/');
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QByteArray folder =
        i == 0 ? QByteArray(".") : (bytes.isEmpty() ? QByteArray("/") : bytes);
    if (i > 0) bytes += '/';
    const QString& part = parts[i];
    bytes += part.contains(QChar::ReplacementCharacter) ? EntryReadingAs(folder, part)
                                                        : QFile::encodeName(part);
  }
  return bytes;
}

QString DisplayName(const QByteArray& bytes) { return QFile::decodeName(bytes); }

QList<QByteArray> SystemBytesOf(const QStringList& paths) {
  QList<QByteArray> bytes;
  bytes.reserve(paths.size());
  for (const QString& path : paths) bytes.append(SystemBytes(path));
  return bytes;
}

}  // namespace vorn
