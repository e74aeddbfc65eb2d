// The usage text as users have always seen it, all 31 lines written out here
// once: every test that expects the usage text compares with these bytes,
// never with the program's own copy. A blank line is a lone line feed before
// the line end.
#pragma once

#include <string>

namespace vorn::testing {

inline const std::string kUsageText =
    "\n\r\n"
    "syntax: VornPrint [-option, /option.. /p:printer /f:filename]\r\n"
    "    or  VornPrint [/listprinters or -listprinters]\r\n"
    "    or  VornPrint [/help or -help to print this screen\r\n"
    "\n\r\n"
    "Defaults: portrait, compressed, ibm symbol set, 8lpi, wide grey bars\r\n"
    "Legal options: /land, /full, /noibm, /6lpi, /lines, /color\r\n"
    "\n\r\n"
    "Option parameters can be used in any combination or order, and\r\n"
    "you may use upper or lower case.\r\n"
    "\n\r\n"
    "The /listprinters option will deliver a a list of available\r\n"
    "Windows(TM) printers by full name and by number.\r\n"
    "\n\r\n"
    "Omit printer and output will go to the Windows(TM) default printer.\r\n"
    "with /p you may specify a printer index number or printer name.\r\n"
    "If you provide a name  or part of a name VornPrint will try to find\r\n"
    "the first and closest match in the Windows(TM) printer list\r\n"
    "\n\r\n"
    "No matter which device you use, output is ALWAYS formatted\r\n"
    "for HP's PCL1 printer language. (Color is not supported.)\r\n"
    "\n\r\n"
    "Filename parameter may contain spaces if enclosed in double quotes:\r\n"
    "  eg /f:\"C:\\Profram Files\\My File.Ext\"\r\n"
    "Omit a filename and you will be prompted; at the prompt you may enter\r\n"
    "a response containing spaces without enclosing it in double quotes.\r\n"
    "\n\r\n"
    "The filename will be searched for in the executable directory,\r\n"
    "the current directory, the Windows(TM) and System directories,\r\n"
    "and in the search path, in that order. VornPrint will print\r\n"
    "the first file found.\r\n"
    "\n\r\n"
    "Job options: /copies:N (1 to 999), /sides:one, /sides:long or\r\n"
    "/sides:short, /pages:RANGES (such as 3-5,9 or 7- or -2: only those\r\n"
    "pages of the listing are printed).\r\n";

}  // namespace vorn::testing
