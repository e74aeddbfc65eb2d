// The program's fixed texts on standard output: the banner every run starts
// with, the usage text and the last-chance error report; and the form of
// every line it writes, which ends with CR LF.
#pragma once

#include <exception>
#include <ostream>
#include <string>
#include <string_view>

namespace vorn::console {

void WriteLine(std::ostream& out, std::string_view text);

// Text from files and print servers (file names, paths, printer names,
// error messages that quote them) as the terminal is to show it: control
// characters as "?", so that a name can neither move the cursor, set the
// window title nor forge a line. Those are bytes below 32 and 127, and the
// C1 controls of the locale's character set: bytes 0x80-0x9F where it is
// not UTF-8; U+0080-U+009F and each byte of invalid UTF-8 where it is.
// Every other byte stays as it is.
std::string ForTerminal(std::string_view text);

// The two lines every run starts with.
void WriteBanner(std::ostream& out);

// The 31 lines of the usage text. Its wording is kept as users have always
// seen it, Windows names and the "/6lpi" spelling included.
void ShowUsage(std::ostream& out);

// Every error that ends a run is shown in one fixed form, and the run ends
// with status 1. Flushes out, then writes "Exception TYPE in module MODULE
// at XXXXXXXX." and the error's message with a full stop, then an empty
// line. The eight hexadecimal digits are the code of the place that raised
// the error (see VornError::Address); an error from outside the system has
// no such place and shows 00000000.
void WriteErrorReport(std::ostream& out, const std::exception_ptr& error,
                      const std::string& moduleName);

}  // namespace vorn::console
