// File names as the system's bytes. A name need not be text in the locale's
// encoding (a Latin-1 "é" under a UTF-8 or the C locale, where Qt reads
// names as UTF-8): Qt shows such a name with U+FFFD in place of each byte it
// cannot read, and that text names no file. The list keeps every entry's
// bytes beside the text it shows, and the engine is given the bytes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

// The role of a file list entry's data that holds its name's bytes.
inline constexpr int kFileBytesRole = 0x0100 + 1;  // Qt::UserRole + 1

// The bytes of a path that came as text. A part with U+FFFD in it that
// names no file is looked up in its folder, whose entries are read as
// bytes: the entry that reads as that text is the one meant (the first, in
// the rare case of two that read alike).
QByteArray SystemBytes(const QString& path);

// The text of a name for the user: as the locale reads it.
QString DisplayName(const QByteArray& bytes);

// Each path's bytes.
QList<QByteArray> SystemBytesOf(const QStringList& paths);

}  // namespace vorn
