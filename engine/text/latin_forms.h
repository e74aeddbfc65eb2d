// The Latin form of a character that the symbol set, the canonical bases
// and the plain forms all lack ("Привет" as "Privet", "€" as "EUR"): the
// last step before "?". glibc's iconv transliteration (by the C locale's
// tables, the same whatever the user's locale) gives symbols, Cyrillic and
// Greek; ICU's transform "Any-Latin; Latin-ASCII" the other scripts.
//
// ICU is loaded on the first character that glibc has no form for, with
// dlopen: a listing that needs none pays nothing for it, neither at
// start-up nor in size, and a system without ICU prints "?" there.
#pragma once

#include <cstddef>
#include <string>

namespace vorn {

// The most characters a Latin form takes; a longer form is none.
inline constexpr std::size_t kLatinFormMost = 8;

// The form of c in printable ASCII, one character per column, at most
// kLatinFormMost long; empty when there is none or ICU is not there.
// Looked up once per character and kept; safe from any thread.
std::string LatinFormOf(char32_t c);

}  // namespace vorn
