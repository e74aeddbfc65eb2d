#include "console/parameters.h"

#include <array>
#include <utility>

namespace vorn::console {
namespace {

// The switches that stand alone, and what each turns on.
constexpr std::array<std::pair<std::string_view, bool Switches::*>, 11> kFlags = {{
    {"listprinters", &Switches::listPrinters},
    {"h", &Switches::help},
    {"-h", &Switches::help},
    {"help", &Switches::help},
    {"-help", &Switches::help},
    {"land", &Switches::landscape},
    {"full", &Switches::full},
    {"noibm", &Switches::noIbm},
    {"6dpi", &Switches::sixLinesPerInch},
    {"lines", &Switches::lines},
    {"color", &Switches::color},
}};

// The switches that carry a value after their name, ":" included.
constexpr std::array<std::pair<std::string_view, std::optional<std::string> Switches::*>, 5>
    kNamedValues = {{
        {"media:", &Switches::media},
        {"enc:", &Switches::encoding},
        {"copies:", &Switches::copies},
        {"sides:", &Switches::sides},
        {"pages:", &Switches::pages},
    }};

bool StartsAsSwitch(const std::string& parameter) {
  return !parameter.empty() && (parameter[0] == '-' || parameter[0] == '/');
}

// name is given in lower case.
bool IsSwitch(const std::string& parameter, std::string_view name) {
  return StartsAsSwitch(parameter) && LowerAscii(std::string_view(parameter).substr(1)) == name;
}

// The value after a switch that begins with name (in lower case, ending in
// ":"), as it stands; none when the parameter is no such switch.
std::optional<std::string> NamedValue(const std::string& parameter, std::string_view name) {
  if (parameter.size() > name.size() && StartsAsSwitch(parameter) &&
      LowerAscii(std::string_view(parameter).substr(1, name.size())) == name)
    return parameter.substr(1 + name.size());
  return std::nullopt;
}

// The value of a "/x:" parameter; none when it is not one for letter.
std::optional<std::string> LetterValue(const std::string& parameter, char letter) {
  if (parameter.size() < 2 || LowerAscii(parameter.substr(1, 1))[0] != letter ||
      parameter.find(':') == std::string::npos)
    return std::nullopt;
  return parameter.size() > 3 ? parameter.substr(3) : std::string();
}

void KeepFirst(std::optional<std::string>& kept, std::optional<std::string> value) {
  if (!kept) kept = std::move(value);
}

}  // namespace

Parameters ParametersFromArgv(int argc, const char* const* argv) {
  Parameters parameters;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') parameters.emplace_back(argv[i]);
  return parameters;
}

// Each parameter is looked at for every kind: one that could count twice
// does.
Switches::Switches(const Parameters& parameters) {
  for (const std::string& parameter : parameters) {
    for (const auto& [name, flag] : kFlags)
      if (IsSwitch(parameter, name)) this->*flag = true;
    if (!format) {
      if (IsSwitch(parameter, "pdf"))
        format = SendAs::kPdf;
      else if (IsSwitch(parameter, "pcl"))
        format = SendAs::kPcl;
    }
    for (const auto& [name, value] : kNamedValues)
      KeepFirst(this->*value, NamedValue(parameter, name));
    KeepFirst(outputFile, LetterValue(parameter, 'o'));
    KeepFirst(fileName, LetterValue(parameter, 'f'));
    // "/pages:" begins like a "/p:" parameter, but names no printer.
    if (NamedValue(parameter, "pages:")) continue;
    if (std::optional<std::string> value = LetterValue(parameter, 'p'))
      printerValues.push_back(std::move(*value));
  }
}

Switches::Switches(std::initializer_list<std::string> parameters)
    : Switches(Parameters(parameters)) {}

}  // namespace vorn::console
