// The version-information reader: the version block of a program file, its
// fixed file version and the strings of its first translation.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <source_location>
#include <string>

#include "engine/base/vorn_error.h"

namespace vorn {

class EVersInfoError : public VornError {
 public:
  explicit EVersInfoError(const std::string& message,
                          std::source_location where = std::source_location::current());
};

class TVersInfo : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)

 public:
  // The indexes of GetVersionString the program uses.
  static constexpr int kLegalCopyright = 5;
  static constexpr int kProductName = 8;
  static constexpr int kComments = 10;
  // The index of GetFixedVersion that gives the file version.
  static constexpr int kFileVersion = 3;

  explicit TVersInfo(QObject* owner = nullptr);

  QString FileName() const { return FFileName; }
  // Stores the name and loads its version block.
  void SetFileName(const QString& fileName);

  // Reads the version block of FileName afresh; raises EVersInfoError.
  void LoadVersionInfo();

  // "a.b.c.d" for kFileVersion; empty without a fixed version record.
  QString GetFixedVersion(int index);
  // The string of the first translation at the index's key; empty when the
  // block has none.
  QString GetVersionString(int index);

 private:
  void RequireFileName() const;
  std::string FilePart() const;
  [[noreturn]] void Raise(const char* format) const;
  bool FixedVersionValid();
  const std::string& StringPrefix();

  QString FFileName;
  std::string FBlock;
  std::optional<bool> FFixedValid;
  std::optional<std::string> FStringPrefix;
};

}  // namespace vorn
