#include "console/printer_choice.h"

#include "console/texts.h"
#include "engine/base/ascii_case.h"
#include "engine/base/vorn_error.h"

namespace vorn::console {
namespace {

std::optional<PrinterChoice> ByIndex(const std::string& value, const PrinterList& printers) {
  std::optional<std::int32_t> number = ReadInt32(value);
  if (!number || *number < 0 || *number >= printers.Count()) return std::nullopt;
  return PrinterChoice{*number, printers.Name(*number)};
}

// The first printer whose name matches value; an empty value matches none.
template <typename Matches>
std::optional<PrinterChoice> FirstNamed(const std::string& value, const PrinterList& printers,
                                        Matches matches) {
  if (value.empty()) return std::nullopt;
  for (int i = 0; i < printers.Count(); ++i) {
    std::string name = printers.Name(i);
    if (matches(name)) return PrinterChoice{i, std::move(name)};
  }
  return std::nullopt;
}

// The printer one value selects: by its number; else by its whole name as
// given, then in either case (as lp -d finds it), so that "Inkjet" is the
// queue Inkjet even when "AirInkjet" comes first; else the first name that
// holds the value in either case.
std::optional<PrinterChoice> Selected(const std::string& value, const PrinterList& printers) {
  // A number without a list entry is tried again as a name.
  if (auto chosen = ByIndex(value, printers)) return chosen;
  if (auto chosen =
          FirstNamed(value, printers, [&](const std::string& name) { return name == value; }))
    return chosen;
  if (auto chosen = FirstNamed(value, printers, [&](const std::string& name) {
        return EqualsIgnoringAsciiCase(name, value);
      }))
    return chosen;
  const std::string lower = LowerAscii(value);
  return FirstNamed(value, printers, [&](const std::string& name) {
    return LowerAscii(name).find(lower) != std::string::npos;
  });
}

int DigitValue(char c, int base) {
  int value = 16;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Removes a hexadecimal prefix from text; true when there was one.
bool TakeHexPrefix(std::string_view& text) {
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    text.remove_prefix(1);
    return true;
  }
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    return true;
  }
  return false;
}

// The digits as an unsigned magnitude no greater than limit; none when a
// character is no digit, there is no digit, or the limit is passed.
std::optional<std::uint64_t> ReadMagnitude(std::string_view digits, int base, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : digits) {
    int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return std::nullopt;
  }
  return magnitude;
}

}  // namespace

std::optional<PrinterChoice> ChoosePrinter(const Switches& switches, const PrinterList& printers,
                                           std::optional<PrinterChoice> current) {
  std::string unmatched;
  for (const std::string& value : switches.printerValues) {
    if (auto chosen = Selected(value, printers)) return chosen;
    if (value.empty()) continue;
    unmatched += (unmatched.empty() ? "" : " or ") + value;
  }
  if (unmatched.empty()) return current;
  // A list that could not be read tells why rather than that no name matched.
  printers.RaiseReadError();
  RaisePrinterError("No printer is named or numbered " + unmatched +
                    "; VornPrint /listprinters lists the printers");
}

PrinterChoice DefaultPrinter(const PrinterList& printers) {
  const int index = printers.DefaultIndex();
  return PrinterChoice{index, printers.Name(index)};
}

void ListPrinters(std::ostream& out, const PrinterList& printers) {
  printers.RaiseReadError();
  WriteLine(out, "Legal printers are as follows:");
  for (int i = 0; i < printers.Count(); ++i)
    WriteLine(out, "\t" + std::to_string(i) + "\t" + ForTerminal(printers.Name(i)));
}

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool hex = TakeHexPrefix(text);
  // Hexadecimal covers all 32 bits and wraps; decimal stays in the signed
  // range, one further for a negative number.
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::optional<std::uint64_t> magnitude = ReadMagnitude(text, hex ? 16 : 10, limit);
  if (!magnitude) return std::nullopt;
  std::uint32_t bits = static_cast<std::uint32_t>(*magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace vorn::console
