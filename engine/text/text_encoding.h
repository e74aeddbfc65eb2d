// Reading a file's text in an encoding instead of as bytes: the encodings
// a user can name, the choice "auto", and the header's strings mapped to the
// symbol set by the same rules as the text (EncodedFileReader).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/file_reader.h"
#include "engine/text/symbol_sets.h"

namespace vorn {

// An encoding the text is read in.
struct TextEncoding {
  enum class Kind : std::uint8_t {
    Utf8,
    Latin1,  // ISO 8859-1: each byte is the character of that number
    Cp1252,  // Windows-1252, as the WHATWG Encoding Standard reads it
    System,  // converted by the system's iconv
  };
  Kind kind = Kind::Utf8;
  std::string systemName;  // the name iconv knows, for System

  bool operator==(const TextEncoding&) const = default;
};

// What the user chose: an encoding, or auto (UTF-8 when the whole file is
// UTF-8, else the file's bytes as they are, as without an encoding).
struct EncodingChoice {
  bool automatic = false;
  TextEncoding encoding;  // unless automatic

  bool operator==(const EncodingChoice&) const = default;
};

// The choice a name stands for, matched without regard to ASCII case:
// utf-8 (utf8), latin1 (latin-1, iso-8859-1, iso8859-1), cp1252
// (windows-1252), auto, or any other name the system's iconv converts from.
// Raises Exception "Unknown text encoding ..." for any other name, and for
// iconv's suffixes such as //TRANSLIT: the mapping is the project's own.
EncodingChoice ParseEncodingName(std::string_view name);

// The same, without the error: no value for a name that is not known.
std::optional<EncodingChoice> FindEncodingName(std::string_view name);

// Raises the error of ParseEncodingName for name.
[[noreturn]] void RaiseUnknownEncoding(std::string_view name);

// The name that asks for the text's bytes as they are, without an encoding
// (any ASCII case).
inline constexpr std::string_view kBytesName = "bytes";
bool NamesBytes(std::string_view name);

// How a text is read when the user names no encoding: in the character set
// of the LC_CTYPE locale (nl_langinfo(CODESET)). A UTF-8 locale reads it as
// auto does, an ASCII one (C, POSIX) or one whose set iconv does not know as
// bytes (no value), any other in its set.
std::optional<EncodingChoice> SystemEncodingChoice();

// What SystemEncodingChoice resolves to, for a user to see: "UTF-8 or
// bytes", "bytes", or the set's name ("ISO-8859-1").
std::string SystemEncodingDescription();

// The encoding a file's path is shown in: file names are in the locale's
// set, read as UTF-8 where they are valid UTF-8 in a UTF-8 locale. An ASCII
// locale (C, POSIX) shows the bytes of a text read as bytes, and reads
// names as UTF-8 for a text read in an encoding (for auto, where the name
// is valid UTF-8). No value: the bytes as they are.
std::optional<TextEncoding> PathEncoding(std::string_view path,
                                         const std::optional<EncodingChoice>& text);

// True when the whole of what reader yields is UTF-8; reads to the end.
bool ReadsAsUtf8(FileReader& reader);

// The encoding of the weekday and month names that strftime gives in the
// current LC_TIME locale; UTF-8 when its character set has no known name.
TextEncoding DateNamesEncoding();

// "N characters could not be printed in the PC-8 symbol set" (or Roman-8;
// "1 character" for one), the line both programs show after a listing that
// lost characters.
std::string UnprintableCharactersLine(std::uint64_t count, SymbolSet set);

}  // namespace vorn
