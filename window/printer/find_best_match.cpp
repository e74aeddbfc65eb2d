#include "window/printer/find_best_match.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>

namespace vorn {
namespace {

// Folds a to z only, whatever the locale.
int Fold(char c) {
  const int code = static_cast<unsigned char>(c);
  return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

bool EqualFolded(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

int ExactMatch(const QByteArray& name, const QList<QByteArray>& entries) {
  int result = -1;
  for (int i = 0; i < entries.size(); ++i)
    if (EqualFolded(entries[i], name)) result = i;
  return result;
}

// Scores each entry by where it first differs from name and by how far.
int NearMatch(const QByteArray& name, const QList<QByteArray>& entries) {
  int result = -1;
  long best = 0;
  for (int i = 0; i < entries.size(); ++i) {
    const QByteArray& entry = entries[i];
    const qsizetype common = std::min(entry.size(), name.size());
    qsizetype j = 0;
    while (j < common && Fold(entry[j]) == Fold(name[j])) ++j;
    if (j == common) {
      result = i;
      best = 100L * common;
      continue;
    }
    const long score = 100L * (j + 1) - std::labs(Fold(entry[j]) - Fold(name[j]));
    if (score > best) {
      result = i;
      best = score;
    }
  }
  return result;
}

}  // namespace

int FindBestMatch(const QString& name, const QStringList& list) {
  const QByteArray bytes = name.toUtf8();
  QList<QByteArray> entries;
  entries.reserve(list.size());
  for (const QString& entry : list) entries.append(entry.toUtf8());
  const int exact = ExactMatch(bytes, entries);
  return exact >= 0 ? exact : NearMatch(bytes, entries);
}

}  // namespace vorn
