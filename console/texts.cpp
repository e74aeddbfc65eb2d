#include "console/texts.h"

#include <langinfo.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <new>

#include "engine/base/vorn_error.h"

namespace vorn::console {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A blank line of the usage text is a lone line feed before the line end.
constexpr std::string_view kLf = "\n";

constexpr std::array<std::string_view, 35> kUsage = {
    kLf,
    "syntax: VornPrint [-option, /option.. /p:printer /f:filename]",
    "    or  VornPrint [/listprinters or -listprinters]",
    "    or  VornPrint [/help or -help to print this screen",
    kLf,
    "Defaults: portrait, compressed, ibm symbol set, 8lpi, wide grey bars",
    "Legal options: /land, /full, /noibm, /6lpi, /lines, /color",
    kLf,
    "Option parameters can be used in any combination or order, and",
    "you may use upper or lower case.",
    kLf,
    "The /listprinters option will deliver a a list of available",
    "Windows(TM) printers by full name and by number.",
    kLf,
    "Omit printer and output will go to the Windows(TM) default printer.",
    "with /p you may specify a printer index number or printer name.",
    "If you provide a name  or part of a name VornPrint will try to find",
    "the first and closest match in the Windows(TM) printer list",
    kLf,
    "No matter which device you use, output is ALWAYS formatted",
    "for HP's PCL1 printer language. (Color is not supported.)",
    kLf,
    "Filename parameter may contain spaces if enclosed in double quotes:",
    "  eg /f:\"C:\\Profram Files\\My File.Ext\"",
    "Omit a filename and you will be prompted; at the prompt you may enter",
    "a response containing spaces without enclosing it in double quotes.",
    kLf,
    "The filename will be searched for in the executable directory,",
    "the current directory, the Windows(TM) and System directories,",
    "and in the search path, in that order. VornPrint will print",
    "the first file found.",
    kLf,
    "Job options: /copies:N (1 to 999), /sides:one, /sides:long or",
    "/sides:short, /pages:RANGES (such as 3-5,9 or 7- or -2: only those",
    "pages of the listing are printed).",
};

struct ReportedError {
  std::string typeName;
  std::string message;
  std::uint32_t address = 0;
};

ReportedError Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const VornError& e) {
    return {e.TypeName(), e.what(), e.Address()};
  } catch (const std::bad_alloc&) {
    return {"EOutOfMemory", "Out of memory"};
  } catch (const std::exception& e) {
    return {kException, e.what()};
  } catch (...) {
    return {kException, "Unknown error"};
  }
}

// The length of the well-formed UTF-8 sequence that text starts with, its
// first byte not ASCII; 0 when there is none (a lone continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut off).
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned first = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

std::string WithFullStop(std::string message) {
  if (message.empty() || message.back() != '.') message += '.';
  return message;
}

}  // namespace

void WriteLine(std::ostream& out, std::string_view text) { out << text << kLineEnd; }

std::string ForTerminal(std::string_view text) {
  const bool utf8 = std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    bool control = c < 32 || c == 127;
    if (c >= 0x80 && !utf8) {
      control = c <= 0x9F;
    } else if (c >= 0x80) {
      length = Utf8Length(text.substr(at));
      // An invalid byte, or U+0080-U+009F (0xC2 0x80-0x9F).
      control = length == 0 || (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F);
      if (length == 0) length = 1;
    }
    if (control)
      shown += '?';
    else
      shown.append(text.substr(at, length));
    at += length;
  }
  return shown;
}

void WriteBanner(std::ostream& out) {
  WriteLine(out, "");
  WriteLine(out, "   [son of VornList]");
}

void ShowUsage(std::ostream& out) {
  for (std::string_view line : kUsage) WriteLine(out, line);
}

void WriteErrorReport(std::ostream& out, const std::exception_ptr& error,
                      const std::string& moduleName) {
  out.flush();
  const ReportedError reported = Describe(error);
  char address[16];
  std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(reported.address));
  WriteLine(out, "Exception " + reported.typeName + " in module " + ForTerminal(moduleName) +
                     " at " + address + ".");
  WriteLine(out, ForTerminal(WithFullStop(reported.message)));
  WriteLine(out, "");
  out.flush();
}

}  // namespace vorn::console
