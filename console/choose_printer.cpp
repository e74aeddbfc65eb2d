#include "console/choose_printer.h"

#include "console/integer_reading.h"

namespace vorn::console {
namespace {

std::optional<PrinterChoice> ByIndex(const std::string& value, const PrinterList& printers) {
  std::optional<std::int32_t> number = ReadInt32(value);
  if (!number || *number < 0 || *number >= printers.Count()) return std::nullopt;
  return PrinterChoice{*number, printers.Name(*number)};
}

// The first printer whose lower-cased name holds value; an empty value is in
// no name.
std::optional<PrinterChoice> ByName(const std::string& value, const PrinterList& printers) {
  if (value.empty()) return std::nullopt;
  for (int i = 0; i < printers.Count(); ++i) {
    std::string name = printers.Name(i);
    if (LowerAscii(name).find(value) != std::string::npos) return PrinterChoice{i, name};
  }
  return std::nullopt;
}

}  // namespace

std::optional<PrinterChoice> ChoosePrinter(const Parameters& parameters,
                                           const PrinterList& printers,
                                           std::optional<PrinterChoice> current) {
  for (const std::string& parameter : parameters) {
    if (!IsValueParameter(parameter, 'p')) continue;
    const std::string value = LowerAscii(ParameterValue(parameter));
    // A number without a list entry is tried again as part of a name.
    if (auto chosen = ByIndex(value, printers)) return chosen;
    if (auto chosen = ByName(value, printers)) return chosen;
  }
  return current;
}

PrinterChoice DefaultPrinter(const PrinterList& printers) {
  const int index = printers.DefaultIndex();
  return PrinterChoice{index, printers.Name(index)};
}

}  // namespace vorn::console
