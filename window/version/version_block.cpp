#include "window/version/version_block.h"

#include <QString>
#include <charconv>

namespace vorn {
namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedStructVersion = 0x00010000;
constexpr std::uint32_t kFileFlagsMask = 0x3F;
constexpr std::uint32_t kOsWindows32 = 0x00040004;  // VOS_NT_WINDOWS32
constexpr std::uint32_t kFileTypeApp = 1;           // VFT_APP
constexpr std::uint16_t kBinary = 0;
constexpr std::uint16_t kText = 1;

void Put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

void Set16(std::string& out, std::size_t at, std::size_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PadTo32Bits(std::string& out) {
  while (out.size() % 4 != 0) out.push_back('\0');
}

// Zero-terminated UTF-16, as every key and string value is stored.
std::string Utf16z(const std::string& utf8) {
  std::string out;
  for (const QChar unit : QString::fromUtf8(utf8)) Put16(out, unit.unicode());
  Put16(out, 0);
  return out;
}

// One node: length, value length, type, key, value, children, each part
// starting on a 32-bit boundary. The length leaves out trailing padding.
std::string Node(const std::string& key, std::uint16_t type, const std::string& value,
                 std::size_t valueLength, const std::vector<std::string>& children) {
  std::string out(6, '\0');
  out += Utf16z(key);
  PadTo32Bits(out);
  out += value;
  for (const std::string& child : children) {
    PadTo32Bits(out);
    out += child;
  }
  Set16(out, 0, out.size());
  Set16(out, 2, valueLength);
  Set16(out, 4, type);
  return out;
}

std::uint32_t High(const std::array<std::uint16_t, 4>& v) {
  return static_cast<std::uint32_t>(v[0]) << 16 | v[1];
}
std::uint32_t Low(const std::array<std::uint16_t, 4>& v) {
  return static_cast<std::uint32_t>(v[2]) << 16 | v[3];
}

std::string FixedFileInfo(const VersionBlockContents& c) {
  std::string out;
  for (const std::uint32_t field :
       {kFixedSignature, kFixedStructVersion, High(c.fileVersion), Low(c.fileVersion),
        High(c.productVersion), Low(c.productVersion), kFileFlagsMask, 0u, kOsWindows32,
        kFileTypeApp, 0u, 0u, 0u})
    Put32(out, field);
  return out;
}

std::string Hex4(std::uint16_t value) {
  return QString::asprintf("%.4X", static_cast<unsigned>(value)).toStdString();
}

std::string StringFileInfo(const VersionBlockContents& c) {
  std::vector<std::string> strings;
  for (const auto& [key, value] : c.strings) {
    const std::string text = Utf16z(value);
    strings.push_back(Node(key, kText, text, text.size() / 2, {}));
  }
  const std::string table = Node(Hex4(c.language) + Hex4(c.codePage), kText, {}, 0, strings);
  return Node("StringFileInfo", kText, {}, 0, {table});
}

std::string VarFileInfo(const VersionBlockContents& c) {
  std::string translation;
  Put16(translation, c.language);
  Put16(translation, c.codePage);
  const std::string var = Node("Translation", kBinary, translation, translation.size(), {});
  return Node("VarFileInfo", kText, {}, 0, {var});
}

}  // namespace

std::string BuildVersionBlock(const VersionBlockContents& contents) {
  std::vector<std::string> children{StringFileInfo(contents)};
  if (contents.translation) children.push_back(VarFileInfo(contents));
  const std::string fixed = FixedFileInfo(contents);
  return Node("VS_VERSION_INFO", kBinary, fixed, fixed.size(), children);
}

std::optional<std::array<std::uint16_t, 4>> ParseVersion(std::string_view text) {
  std::array<std::uint16_t, 4> parts{};
  std::size_t part = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (p != end) {
    if (part == parts.size()) return std::nullopt;
    const auto [next, error] = std::from_chars(p, end, parts[part]);
    if (error != std::errc() || (next != end && *next != '.')) return std::nullopt;
    p = next == end ? end : next + 1;
    ++part;
  }
  return parts;
}

}  // namespace vorn
