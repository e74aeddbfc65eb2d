#include "engine/text/text_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <clocale>

#include "engine/base/ascii_case.h"
#include "engine/base/vorn_error.h"
#include "engine/text/utf8.h"

namespace vorn {
namespace {

struct BuiltInName {
  std::string_view name;
  EncodingChoice choice;
};

const BuiltInName kBuiltInNames[] = {
    {"auto", {true, {}}},
    {"utf-8", {false, {TextEncoding::Kind::Utf8, {}}}},
    {"utf8", {false, {TextEncoding::Kind::Utf8, {}}}},
    {"latin1", {false, {TextEncoding::Kind::Latin1, {}}}},
    {"latin-1", {false, {TextEncoding::Kind::Latin1, {}}}},
    {"iso-8859-1", {false, {TextEncoding::Kind::Latin1, {}}}},
    {"iso8859-1", {false, {TextEncoding::Kind::Latin1, {}}}},
    {"cp1252", {false, {TextEncoding::Kind::Cp1252, {}}}},
    {"windows-1252", {false, {TextEncoding::Kind::Cp1252, {}}}},
};

// True when iconv can convert from the encoding of that name into the
// characters the decoder asks it for.
bool IconvKnows(const std::string& name) {
  const iconv_t converter = iconv_open("UTF-32LE", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(converter);
  return true;
}

}  // namespace

std::optional<EncodingChoice> FindEncodingName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  for (const BuiltInName& builtIn : kBuiltInNames)
    if (builtIn.name == lower) return builtIn.choice;
  // iconv reads "//" suffixes as requests for its own transliteration or
  // for dropping characters; a NUL would cut the name short.
  const std::string systemName(name);
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos || !IconvKnows(systemName))
    return std::nullopt;
  return EncodingChoice{false, {TextEncoding::Kind::System, systemName}};
}

void RaiseUnknownEncoding(std::string_view name) {
  RaiseException("Unknown text encoding \"" + std::string(name) +
                 "\": use utf-8, latin1, cp1252, auto, bytes or a name that iconv --list shows");
}

bool NamesBytes(std::string_view name) { return LowerAscii(name) == kBytesName; }

namespace {

// The LC_CTYPE locale's character set as a choice; none for an ASCII set
// or one that iconv does not know.
std::optional<EncodingChoice> CodesetChoice(const char* codeset) {
  const std::string name = LowerAscii(codeset != nullptr ? codeset : "");
  if (name == "utf-8" || name == "utf8") return EncodingChoice{true, {}};
  if (name.empty() || name == "ansi_x3.4-1968" || name == "ascii" || name == "us-ascii")
    return std::nullopt;
  const auto choice = FindEncodingName(codeset);
  if (!choice || choice->automatic) return std::nullopt;
  return choice;
}

}  // namespace

std::optional<EncodingChoice> SystemEncodingChoice() { return CodesetChoice(nl_langinfo(CODESET)); }

std::string SystemEncodingDescription() {
  const auto choice = SystemEncodingChoice();
  if (!choice) return std::string(kBytesName);
  if (choice->automatic) return "UTF-8 or bytes";
  return nl_langinfo(CODESET);
}

std::optional<TextEncoding> PathEncoding(std::string_view path,
                                         const std::optional<EncodingChoice>& text) {
  auto choice = SystemEncodingChoice();
  if (!choice) {
    if (!text) return std::nullopt;
    if (!text->automatic) return TextEncoding{TextEncoding::Kind::Utf8, {}};
    choice = text;
  }
  if (!choice->automatic) return choice->encoding;
  Utf8Validator validator;
  const auto* begin = reinterpret_cast<const unsigned char*>(path.data());
  if (!validator.Feed(begin, begin + path.size()) || !validator.Finish()) return std::nullopt;
  return TextEncoding{TextEncoding::Kind::Utf8, {}};
}

EncodingChoice ParseEncodingName(std::string_view name) {
  const auto choice = FindEncodingName(name);
  if (!choice) RaiseUnknownEncoding(name);
  return *choice;
}

bool ReadsAsUtf8(FileReader& reader) {
  Utf8Validator validator;
  for (int c = reader.Get(); c >= 0; c = reader.Get()) {
    const auto byte = static_cast<unsigned char>(c);
    if (!validator.Feed(&byte, &byte + 1)) return false;
    const auto* begin = reinterpret_cast<const unsigned char*>(reader.AheadBegin());
    const auto* end = reinterpret_cast<const unsigned char*>(reader.AheadEnd());
    if (!validator.Feed(begin, end)) return false;
    reader.Take(reader.AheadEnd());
  }
  return validator.Finish();
}

TextEncoding DateNamesEncoding() {
  const char* timeLocale = std::setlocale(LC_TIME, nullptr);
  const locale_t locale = newlocale(LC_CTYPE_MASK, timeLocale != nullptr ? timeLocale : "C",
                                    static_cast<locale_t>(nullptr));
  std::optional<EncodingChoice> choice;
  if (locale != static_cast<locale_t>(nullptr)) {
    choice = FindEncodingName(nl_langinfo_l(CODESET, locale));
    freelocale(locale);
  }
  if (!choice || choice->automatic) return {};
  return choice->encoding;
}

std::string UnprintableCharactersLine(std::uint64_t count, SymbolSet set) {
  return std::to_string(count) + (count == 1 ? " character" : " characters") +
         " could not be printed in the " + (set == SymbolSet::Pc8 ? "PC-8" : "Roman-8") +
         " symbol set";
}

}  // namespace vorn
