#include "engine/text/latin_forms.h"

#include <dlfcn.h>
#include <iconv.h>
#include <locale.h>

#include <mutex>
#include <unordered_map>

#ifdef VORN_HAVE_ICU
#include <unicode/utrans.h>
#endif

namespace vorn {
namespace {

// A form only when it is printable ASCII, not blanks alone and not too long.
bool UsableForm(const std::string& form) {
  if (form.empty() || form.size() > kLatinFormMost) return false;
  for (char c : form)
    if (c < 0x20 || c > 0x7E) return false;
  return form.find_first_not_of(' ') != std::string::npos;
}

// glibc's iconv transliteration to ASCII, by the tables of the C locale
// whatever the user's locale is: the same form on every machine. It knows
// symbols ("€" as "EUR", "™" as "(TM)"), Cyrillic and Greek; what it lacks
// it writes as "?".
class IconvTransliteration {
 public:
  IconvTransliteration()
      : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))),
        converter_(iconv_open("ASCII//TRANSLIT", "UTF-32LE")) {}
  ~IconvTransliteration() {
    if (converter_ != kNone) iconv_close(converter_);
    if (c_ != static_cast<locale_t>(nullptr)) freelocale(c_);
  }
  IconvTransliteration(const IconvTransliteration&) = delete;
  IconvTransliteration& operator=(const IconvTransliteration&) = delete;

  std::string FormOf(char32_t c) {
    if (converter_ == kNone || c_ == static_cast<locale_t>(nullptr)) return {};
    const locale_t previous = uselocale(c_);
    unsigned char unit[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                             static_cast<unsigned char>(c >> 16),
                             static_cast<unsigned char>(c >> 24)};
    char form[4 * kLatinFormMost];
    char* in = reinterpret_cast<char*>(unit);
    std::size_t inLeft = sizeof unit;
    char* out = form;
    std::size_t outLeft = sizeof form;
    const std::size_t result = iconv(converter_, &in, &inLeft, &out, &outLeft);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    uselocale(previous);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    std::string text(form, out);
    if (text.find('?') != std::string::npos) return {};
    return text;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  locale_t c_;
  iconv_t converter_;
};

#ifdef VORN_HAVE_ICU

#define VORN_NAME_OF(function) VORN_NAME_TEXT(function)
#define VORN_NAME_TEXT(function) #function

// The three functions of ICU's C interface the transform needs, by their
// names in the version whose headers this was built with.
struct Icu {
  decltype(&utrans_openU) open = nullptr;
  decltype(&utrans_transUChars) transform = nullptr;
  decltype(&utrans_close) close = nullptr;
  UTransliterator* transliterator = nullptr;

  Icu() {
    void* library =
        dlopen("libicui18n.so." U_ICU_VERSION_SHORT, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) return;
    open = reinterpret_cast<decltype(open)>(dlsym(library, VORN_NAME_OF(utrans_openU)));
    transform =
        reinterpret_cast<decltype(transform)>(dlsym(library, VORN_NAME_OF(utrans_transUChars)));
    close = reinterpret_cast<decltype(close)>(dlsym(library, VORN_NAME_OF(utrans_close)));
    if (open == nullptr || transform == nullptr || close == nullptr) return;
    static constexpr char16_t kId[] = u"Any-Latin; Latin-ASCII";
    UErrorCode status = U_ZERO_ERROR;
    UTransliterator* made = open(kId, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    if (U_SUCCESS(status)) transliterator = made;
  }

  std::string FormOf(char32_t c) const {
    if (transliterator == nullptr) return {};
    UChar text[2 * kLatinFormMost + 2];
    int32_t length = 0;
    if (c > 0xFFFF) {
      text[length++] = static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10));
      text[length++] = static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text[length++] = static_cast<UChar>(c);
    }
    int32_t limit = length;
    UErrorCode status = U_ZERO_ERROR;
    transform(transliterator, text, &length, static_cast<int32_t>(std::size(text)), 0, &limit,
              &status);
    if (U_FAILURE(status) || length <= 0 || static_cast<std::size_t>(length) > kLatinFormMost)
      return {};
    std::string form;
    for (int32_t i = 0; i < length; ++i) {
      // What is left as it was, or in another script, is no form.
      if (text[i] > 0x7E) return {};
      form += static_cast<char>(text[i]);
    }
    return form;
  }
};

#endif

}  // namespace

// glibc's form first, which costs no library; ICU's for the scripts glibc
// lacks (Chinese, Japanese, Korean, Thai, Arabic, ...), loaded only then.
std::string LatinFormOf(char32_t c) {
  static std::mutex guard;
  static std::unordered_map<char32_t, std::string> known;
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto found = known.find(c); found != known.end()) return found->second;
  static IconvTransliteration iconvForms;
  std::string form = iconvForms.FormOf(c);
#ifdef VORN_HAVE_ICU
  if (!UsableForm(form)) {
    static const Icu icu;
    form = icu.FormOf(c);
  }
#endif
  if (!UsableForm(form)) form.clear();
  return known.emplace(c, std::move(form)).first->second;
}

}  // namespace vorn
