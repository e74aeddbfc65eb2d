// The nearest entry to a name in a list of names (printers, papers, bins).
#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// The index of the entry nearest to name, or -1 for an empty list.
//
// An entry equal to name when ASCII letters are compared without case wins
// (the last such). Otherwise the longest common beginning wins; at the same
// first difference the entry whose byte is nearer wins, earlier entries win
// ties, and an entry that agrees over its whole common length with name
// always takes over, so an empty name gives the last entry. Names are
// compared as their UTF-8 bytes.
int FindBestMatch(const QString& name, const QStringList& list);

}  // namespace vorn
