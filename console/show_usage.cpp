#include "console/show_usage.h"

#include <array>
#include <string_view>

#include "console/console_lines.h"

namespace vorn::console {
namespace {

// A blank line of the text is a lone line feed before the line end.
constexpr std::string_view kLf = "\n";

constexpr std::array<std::string_view, 31> kUsage = {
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
};

}  // namespace

void ShowUsage(std::ostream& out) {
  for (std::string_view line : kUsage) WriteLine(out, line);
}

}  // namespace vorn::console
