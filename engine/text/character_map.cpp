#include "engine/text/character_map.h"

#include <algorithm>

#include "engine/text/plain_forms.h"
#include "engine/text/unicode_tables.h"

namespace vorn {
namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kShiftOut = 0x0E;
constexpr char32_t kShiftIn = 0x0F;
constexpr char32_t kDelete = 0x7F;
constexpr CharacterEntry kQuestionMark = '?' | kUnprintable;

bool IsControl(char32_t c) { return c < 0x20 || c == kDelete; }

bool IsCombiningMark(char32_t c) {
  const auto marks = CombiningMarks();
  const auto found =
      std::upper_bound(marks.begin(), marks.end(), c,
                       [](char32_t value, const CodeRange& range) { return value < range.first; });
  return found != marks.begin() && c <= (found - 1)->last;
}

std::optional<char32_t> CanonicalBaseOf(char32_t c) {
  const auto bases = CanonicalBases();
  const auto found = std::lower_bound(
      bases.begin(), bases.end(), c,
      [](const CanonicalBase& entry, char32_t value) { return entry.character < value; });
  if (found == bases.end() || found->character != c) return std::nullopt;
  return found->base;
}

}  // namespace

const CharacterMap& CharacterMap::Of(SymbolSet set) {
  static const CharacterMap pc8(SymbolSet::Pc8);
  static const CharacterMap roman8(SymbolSet::Roman8);
  return set == SymbolSet::Pc8 ? pc8 : roman8;
}

// Fills the pages of every character that is not "?": the Latin-1 range
// with the controls, the set's own characters, those that reduce to them,
// and the combining marks.
CharacterMap::CharacterMap(SymbolSet set) {
  Page unprintable;
  std::fill(std::begin(unprintable.entries), std::end(unprintable.entries), kQuestionMark);
  pages_.push_back(unprintable);
  for (char32_t c = 0; c <= 0xFF; ++c) Set(c, Reduce(set, c));
  for (int code = 0; code <= 0xFF; ++code) {
    const char32_t c = SymbolSetToUnicode(set, static_cast<unsigned char>(code));
    if (c != 0) Set(c, Reduce(set, c));
  }
  for (const CanonicalBase& entry : CanonicalBases())
    Set(entry.character, Reduce(set, entry.character));
  for (const PlainRange& range : PlainRanges())
    for (char32_t c = range.first; c <= range.last; ++c) Set(c, Reduce(set, c));
  for (const CodeRange& range : CombiningMarks())
    for (char32_t c = range.first; c <= std::min<char32_t>(range.last, 0xFFFF); ++c)
      Set(c, kCombiningMark);
}

// The entry of c: a control stays itself; any other character becomes the
// set's code for it, or for its canonical base or plain form, step by step
// (each step is closer to ASCII, so the walk ends), or "?".
CharacterEntry CharacterMap::Reduce(SymbolSet set, char32_t c) const {
  if (IsControl(c)) {
    const bool transparent = c == kEscape || c == kShiftOut || c == kShiftIn;
    return static_cast<CharacterEntry>(c | kNoBase | (transparent ? kTransparent : 0));
  }
  for (;;) {
    if (const auto code = UnicodeToSymbolSet(set, c)) {
      const bool transparent = *code < 0x20 || *code == kDelete;
      return static_cast<CharacterEntry>(*code | (transparent ? kTransparent : 0));
    }
    if (const auto base = CanonicalBaseOf(c)) {
      c = *base;
    } else if (const auto plain = PlainForm(c)) {
      c = *plain;
    } else {
      return kQuestionMark;
    }
  }
}

void CharacterMap::Set(char32_t c, CharacterEntry entry) {
  std::uint16_t& page = pageOf_[c >> 8];
  if (page == 0) {
    pages_.push_back(pages_[0]);
    page = static_cast<std::uint16_t>(pages_.size() - 1);
  }
  pages_[page].entries[c & 0xFF] = entry;
}

CharacterEntry CharacterMap::SupplementaryEntry(char32_t c) {
  return IsCombiningMark(c) ? kCombiningMark : kQuestionMark;
}

std::optional<char32_t> ComposeCanonical(char32_t c, char32_t mark) {
  const auto pairs = CanonicalCompositions();
  const auto key = [](char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
  };
  const auto found = std::lower_bound(pairs.begin(), pairs.end(), key(c, mark),
                                      [&](const CanonicalComposition& entry, std::uint64_t value) {
                                        return key(entry.first, entry.second) < value;
                                      });
  if (found == pairs.end() || key(found->first, found->second) != key(c, mark)) return std::nullopt;
  return found->composed;
}

}  // namespace vorn
