#include "console/texts.h"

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

std::string WithFullStop(std::string message) {
  if (message.empty() || message.back() != '.') message += '.';
  return message;
}

}  // namespace

void WriteLine(std::ostream& out, std::string_view text) { out << text << kLineEnd; }

std::string ForTerminal(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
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
