#include "window/version/version_calls.h"

#include <elf.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <vector>

#include "window/version/version_block.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Where a name without a folder is looked for: the program's folder first,
// as the Windows loader's search order has it, then the current directory.
std::optional<fs::path> Locate(const std::string& fileName) {
  if (fileName.empty()) return std::nullopt;
  if (fileName.find('/') != std::string::npos) return fs::path(fileName);
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path candidate = program.parent_path() / fileName;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return fs::path(fileName);
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, void* into, std::size_t size) {
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
  return static_cast<bool>(in);
}

struct Section {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// The version section of an ELF file of the given class (64 or 32 bit).
template <class Ehdr, class Shdr>
std::optional<Section> FindSection(std::ifstream& in) {
  Ehdr header;
  if (!ReadAt(in, 0, &header, sizeof header) || header.e_shoff == 0 ||
      header.e_shentsize != sizeof(Shdr))
    return std::nullopt;
  Shdr first;
  if (!ReadAt(in, header.e_shoff, &first, sizeof first)) return std::nullopt;
  // Counts too large for the header live in the first section header.
  const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  const std::uint64_t namesIndex =
      header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
  if (namesIndex >= count) return std::nullopt;
  Shdr names;
  if (!ReadAt(in, header.e_shoff + namesIndex * sizeof(Shdr), &names, sizeof names))
    return std::nullopt;
  const std::string wanted = kVersionSection;
  std::vector<char> name(wanted.size() + 1);
  for (std::uint64_t i = 0; i < count; ++i) {
    Shdr section;
    if (!ReadAt(in, header.e_shoff + i * sizeof(Shdr), &section, sizeof section))
      return std::nullopt;
    if (section.sh_type == SHT_NOBITS || section.sh_name >= names.sh_size) continue;
    if (!ReadAt(in, names.sh_offset + section.sh_name, name.data(), name.size())) {
      in.clear();
      continue;
    }
    if (std::string_view(name.data(), name.size()) == std::string_view(wanted.c_str(), name.size()))
      return Section{section.sh_offset, section.sh_size};
  }
  return std::nullopt;
}

std::optional<Section> VersionSection(std::ifstream& in) {
  unsigned char ident[EI_NIDENT];
  if (!ReadAt(in, 0, ident, sizeof ident) ||
      std::string_view(reinterpret_cast<char*>(ident), 4) != ELFMAG ||
      ident[EI_DATA] != ELFDATA2LSB)
    return std::nullopt;
  if (ident[EI_CLASS] == ELFCLASS64) return FindSection<Elf64_Ehdr, Elf64_Shdr>(in);
  if (ident[EI_CLASS] == ELFCLASS32) return FindSection<Elf32_Ehdr, Elf32_Shdr>(in);
  return std::nullopt;
}

std::optional<std::string> ReadBlock(const std::string& fileName) {
  const std::optional<fs::path> path = Locate(fileName);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::optional<Section> section = VersionSection(in);
  if (!section || section->size == 0 || section->size > UINT32_MAX) return std::nullopt;
  std::string block(section->size, '\0');
  if (!ReadAt(in, section->offset, block.data(), block.size())) return std::nullopt;
  return block;
}

std::uint16_t Get16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::size_t Align32(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

constexpr std::uint16_t kText = 1;

// One node of the block: its key, its value and where its children lie.
struct Node {
  std::string key;  // UTF-8
  std::uint16_t type = 0;
  std::string_view value;
  std::size_t childrenBegin = 0;
  std::size_t end = 0;
};

std::optional<Node> ReadNode(std::string_view block, std::size_t at, std::size_t limit) {
  if (at + 6 > limit) return std::nullopt;
  Node node;
  const std::size_t length = Get16(block, at);
  const std::size_t valueLength = Get16(block, at + 2);
  node.type = Get16(block, at + 4);
  node.end = at + length;
  if (length < 6 || node.end > limit) return std::nullopt;
  std::u16string key;
  std::size_t p = at + 6;
  for (; p + 2 <= node.end && Get16(block, p) != 0; p += 2)
    key.push_back(static_cast<char16_t>(Get16(block, p)));
  node.key = QString::fromUtf16(key.data(), static_cast<qsizetype>(key.size())).toStdString();
  const std::size_t valueBegin = Align32(p + 2);
  const std::size_t valueBytes = node.type == kText ? valueLength * 2 : valueLength;
  if (valueBegin + valueBytes > node.end) return std::nullopt;
  node.value = block.substr(valueBegin, valueBytes);
  node.childrenBegin = Align32(valueBegin + valueBytes);
  return node;
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::optional<Node> Child(std::string_view block, const Node& parent, std::string_view key) {
  for (std::size_t at = parent.childrenBegin; at < parent.end;) {
    const std::optional<Node> child = ReadNode(block, at, parent.end);
    if (!child) return std::nullopt;
    if (SameKey(child->key, key)) return child;
    at = Align32(child->end);
  }
  return std::nullopt;
}

// A string value up to its terminating zero, as 8-bit text.
std::string TextOf(std::string_view value) {
  std::u16string text;
  for (std::size_t p = 0; p + 2 <= value.size() && Get16(value, p) != 0; p += 2)
    text.push_back(static_cast<char16_t>(Get16(value, p)));
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

}  // namespace

std::string VersionFileLocation(const std::string& fileName) {
  const std::optional<fs::path> path = Locate(fileName);
  return path ? path->string() : std::string();
}

std::uint32_t GetFileVersionInfoSize(const std::string& fileName) {
  const std::optional<std::string> block = ReadBlock(fileName);
  return block ? static_cast<std::uint32_t>(block->size()) : 0;
}

bool GetFileVersionInfo(const std::string& fileName, std::uint32_t size, std::string& block) {
  std::optional<std::string> read = ReadBlock(fileName);
  if (!read || read->size() != size) return false;
  block = std::move(*read);
  return true;
}

std::optional<std::string> VerQueryValue(std::string_view block, std::string_view subBlock) {
  std::optional<Node> node = ReadNode(block, 0, block.size());
  while (node && !subBlock.empty()) {
    const std::size_t separator = subBlock.find('\\');
    const std::string_view key = subBlock.substr(0, separator);
    subBlock =
        separator == std::string_view::npos ? std::string_view{} : subBlock.substr(separator + 1);
    if (!key.empty()) node = Child(block, *node, key);
  }
  if (!node) return std::nullopt;
  if (node->type == kText) return TextOf(node->value);
  return std::string(node->value);
}

}  // namespace vorn
