#include "window/version/VersInfo.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>

#include "window/version/version_calls.h"

namespace vorn {
namespace {

constexpr std::size_t kFixedRecordBytes = 52;

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

const char* KeyOf(int index) {
  switch (index) {
    case TVersInfo::kLegalCopyright:
      return "LegalCopyright";
    case TVersInfo::kProductName:
      return "ProductName";
    case TVersInfo::kComments:
      return "Comments";
    default:
      return nullptr;
  }
}

}  // namespace

EVersInfoError::EVersInfoError(const std::string& message, std::source_location where)
    : VornError("EVersInfoError", message, where) {}

TVersInfo::TVersInfo(QObject* owner) : QObject(owner) {}

void TVersInfo::SetFileName(const QString& fileName) {
  FFileName = fileName;
  LoadVersionInfo();
}

void TVersInfo::LoadVersionInfo() {
  FFixedValid.reset();
  FStringPrefix.reset();
  FBlock.clear();
  const std::string name = QFile::encodeName(FFileName).toStdString();
  const std::uint32_t size = GetFileVersionInfoSize(name);
  if (size == 0) {
    const QString found = QFile::decodeName(QByteArray::fromStdString(VersionFileLocation(name)));
    if (QFileInfo(found).isFile()) Raise("File %s has no version information");
    Raise("File %s not found or not accessible");
  }
  if (!GetFileVersionInfo(name, size, FBlock)) {
    FBlock.clear();
    Raise("Cannot read version information for file %s");
  }
}

QString TVersInfo::GetFixedVersion(int index) {
  RequireFileName();
  if (index != kFileVersion || !FixedVersionValid()) return {};
  const std::string fixed = *VerQueryValue(FBlock, "\\");
  const std::uint32_t ms = Get32(fixed, 8);
  const std::uint32_t ls = Get32(fixed, 12);
  return QString::asprintf("%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
}

QString TVersInfo::GetVersionString(int index) {
  RequireFileName();
  const std::string& prefix = StringPrefix();
  const char* key = KeyOf(index);
  if (key == nullptr) return {};
  const std::optional<std::string> value = VerQueryValue(FBlock, prefix + key);
  return value ? QString::fromStdString(*value) : QString();
}

void TVersInfo::RequireFileName() const {
  if (FFileName.isEmpty()) throw EVersInfoError("No file specified");
}

std::string TVersInfo::FilePart() const {
  return QFile::encodeName(QFileInfo(FFileName).fileName()).toStdString();
}

void TVersInfo::Raise(const char* format) const {
  std::string message = format;
  message.replace(message.find("%s"), 2, FilePart());
  throw EVersInfoError(message);
}

bool TVersInfo::FixedVersionValid() {
  if (!FFixedValid) {
    const std::optional<std::string> fixed = VerQueryValue(FBlock, "\\");
    FFixedValid = fixed && fixed->size() >= kFixedRecordBytes;
  }
  return *FFixedValid;
}

// "\StringFileInfo\LLLLCCCC\" of the first translation: language in the
// low word, code page in the high word.
const std::string& TVersInfo::StringPrefix() {
  if (!FStringPrefix) {
    const std::optional<std::string> table = VerQueryValue(FBlock, "\\VarFileInfo\\Translation");
    if (!table || table->size() < 4) Raise("Cannot read translation table for file %s");
    const std::uint32_t first = Get32(*table, 0);
    FStringPrefix = QString::asprintf("\\StringFileInfo\\%.4X%.4X\\", first & 0xFFFF, first >> 16)
                        .toStdString();
  }
  return *FStringPrefix;
}

}  // namespace vorn
