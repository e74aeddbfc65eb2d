#include "console/parameters.h"

#include <algorithm>

namespace vorn::console {

Parameters ParametersFromArgv(int argc, const char* const* argv) {
  Parameters parameters;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') parameters.emplace_back(argv[i]);
  return parameters;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool IsSwitch(const std::string& parameter, std::string_view name) {
  return !parameter.empty() && (parameter[0] == '-' || parameter[0] == '/') &&
         LowerAscii(std::string_view(parameter).substr(1)) == name;
}

bool HasSwitch(const Parameters& parameters, std::string_view name) {
  return std::any_of(parameters.begin(), parameters.end(),
                     [name](const std::string& p) { return IsSwitch(p, name); });
}

bool IsValueParameter(const std::string& parameter, char letter) {
  return parameter.size() >= 2 && LowerAscii(parameter.substr(1, 1))[0] == letter &&
         parameter.find(':') != std::string::npos;
}

std::string ParameterValue(const std::string& parameter) {
  return parameter.size() > 3 ? parameter.substr(3) : std::string();
}

std::optional<std::string> FirstValue(const Parameters& parameters, char letter) {
  for (const std::string& p : parameters)
    if (IsValueParameter(p, letter)) return ParameterValue(p);
  return std::nullopt;
}

std::optional<std::string> FirstSwitchValue(const Parameters& parameters, std::string_view name) {
  for (const std::string& p : parameters)
    if (p.size() > name.size() && (p[0] == '-' || p[0] == '/') &&
        LowerAscii(std::string_view(p).substr(1, name.size())) == name)
      return p.substr(1 + name.size());
  return std::nullopt;
}

}  // namespace vorn::console
