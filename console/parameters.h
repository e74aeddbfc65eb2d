// The command line as the program reads it: parameters numbered from 1,
// switches, and the "/x:value" parameters recognised by their second
// character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::console {

using Parameters = std::vector<std::string>;

// argv without the program itself; an empty argument is no parameter (the
// shell has already done the quoting).
Parameters ParametersFromArgv(int argc, const char* const* argv);

// Folds A to Z only, whatever the locale: names and values are bytes.
std::string LowerAscii(std::string_view text);

// True when the parameter is "-" or "/" followed by name, ignoring case.
// name is given in lower case.
bool IsSwitch(const std::string& parameter, std::string_view name);

// True when some parameter is that switch.
bool HasSwitch(const Parameters& parameters, std::string_view name);

// A parameter whose second character, lower-cased, is letter and which holds
// a ":" anywhere; its first character is not looked at.
bool IsValueParameter(const std::string& parameter, char letter);

// The value of such a parameter: everything from its fourth character on,
// wherever the ":" stands; empty when the parameter is shorter.
std::string ParameterValue(const std::string& parameter);

// The value of the first parameter of that letter, case kept; none when no
// parameter qualifies.
std::optional<std::string> FirstValue(const Parameters& parameters, char letter);

// The value of the first switch "-" or "/" followed by name (given in lower
// case, ending in ":"), name in any case, the value as it stands (maybe
// empty); none when no parameter is that switch.
std::optional<std::string> FirstSwitchValue(const Parameters& parameters, std::string_view name);

}  // namespace vorn::console
