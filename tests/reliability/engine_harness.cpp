#include "tests/reliability/engine_harness.h"

#include <langinfo.h>

#include <cstdio>
#include <stdexcept>

#include "tests/support/memory_spooler.h"

namespace vorn::reference {

namespace {

std::optional<EncodingChoice> EncodingFor(Settings::Encoding encoding) {
  switch (encoding) {
    case Settings::Encoding::Bytes:
      break;
    case Settings::Encoding::Utf8:
      return EncodingChoice{false, {TextEncoding::Kind::Utf8, {}}};
    case Settings::Encoding::Latin1:
      return EncodingChoice{false, {TextEncoding::Kind::Latin1, {}}};
    case Settings::Encoding::Automatic:
      return EncodingChoice{true, {}};
  }
  return std::nullopt;
}

Settings::Encoding EncodingFor(const std::optional<EncodingChoice>& choice) {
  if (!choice) return Settings::Encoding::Bytes;
  if (choice->automatic) return Settings::Encoding::Automatic;
  switch (choice->encoding.kind) {
    case TextEncoding::Kind::Utf8:
      return Settings::Encoding::Utf8;
    case TextEncoding::Kind::Latin1:
      return Settings::Encoding::Latin1;
    case TextEncoding::Kind::Cp1252:
    case TextEncoding::Kind::System:
      break;
  }
  throw std::invalid_argument("the reference model reads text as bytes, UTF-8 or Latin-1 only");
}

}  // namespace

ListingOptions OptionsFor(const Settings& s) {
  ListingOptions o;
  o.Variant = s.window ? ListingVariant::Window : ListingVariant::Console;
  o.PrinterIndex = 0;
  o.Landscape = s.landscape;
  o.Compressed = s.compressed;
  o.LinesPerInch = s.linesPerInch;
  o.IbmSymbolSet = s.ibmSymbolSet;
  o.LinePrinterFont = s.linePrinterFont;
  o.BarHeight = s.barHeight;
  o.Color = s.color;
  o.PrintBars = s.printBars;
  o.Encoding = EncodingFor(s.encoding);
  return o;
}

Settings SettingsFor(const ListingOptions& o) {
  Settings s;
  s.window = o.Variant == ListingVariant::Window;
  s.landscape = o.Landscape;
  s.compressed = o.Compressed;
  s.linesPerInch = o.LinesPerInch;
  s.ibmSymbolSet = o.IbmSymbolSet;
  s.linePrinterFont = o.LinePrinterFont;
  s.barHeight = o.BarHeight;
  s.color = o.Color;
  s.printBars = o.PrintBars;
  s.encoding = EncodingFor(o.Encoding);
  // The names' set is the locale's, as the engine finds it.
  const std::string codeset = nl_langinfo(CODESET);
  if (codeset == "UTF-8") s.names = Settings::Names::Utf8;
  if (codeset == "ISO-8859-1") s.names = Settings::Names::Latin1;
  return s;
}

Moment MomentOf(const testing::FixedClock& clock) {
  const std::tm& when = clock.when;
  return {when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
          when.tm_wday,        when.tm_hour,    when.tm_min};
}

std::string ExpectedJob(const std::string& input, const ListingOptions& options,
                        const std::string& path, const Moment& moment,
                        std::array<int, 2> paperWidthDots) {
  Settings settings = SettingsFor(options);
  settings.portraitWidthDots = paperWidthDots[0];
  settings.landscapeWidthDots = paperWidthDots[1];
  std::string job;
  for (const std::string& write : ExpectedWrites(input, settings, path, moment)) job += write;
  return job;
}

EngineHarness::EngineHarness() { files.chunkSize = 61; }

void EngineHarness::List(const std::string& input, const Settings& settings,
                         const std::string& path, const Moment& moment) {
  spooler.Reset();
  files.files[path] = {input, {}, {}};
  clock.when =
      testing::FixedClock(moment.year, moment.month, moment.day, moment.hour, moment.minute).when;
  ListingOptions options = OptionsFor(settings);
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  report = VornListProcess(path, options, layout, {printers, spooler, clock, files});
}

std::string EngineHarness::ListBuffered(const std::string& input, const Settings& settings,
                                        const std::string& path, const Moment& moment,
                                        std::size_t bufferSize, std::size_t chunkSize) {
  testing::MemoryFileOpener pieces;
  pieces.files[path] = {input, {}, {}};
  pieces.chunkSize = chunkSize;
  testing::FixedClock at(moment.year, moment.month, moment.day, moment.hour, moment.minute);
  testing::MemorySpooler buffered(bufferSize);
  ListingOptions options = OptionsFor(settings);
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  VornListProcess(path, options, layout, {printers, buffered, at, pieces});
  return buffered.bytes;
}

Moment EngineHarness::Fix(int year, int month, int day, int hour, int minute) {
  testing::FixedClock fixed(year, month, day, hour, minute);
  return {year, month, day, fixed.when.tm_wday, hour, minute};
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return "\"" + out + "\"";
}

std::string FirstByteDifference(const std::string& actual,
                                const std::vector<std::string>& expected) {
  std::string joined;
  for (const auto& w : expected) joined += w;
  std::size_t i = 0;
  while (i < actual.size() && i < joined.size() && actual[i] == joined[i]) ++i;
  if (i == actual.size() && i == joined.size()) return "";
  const std::size_t from = i >= 24 ? i - 24 : 0;
  return "first difference at byte " + std::to_string(i) + " of " + std::to_string(actual.size()) +
         " (expected " + std::to_string(joined.size()) + ")\n  engine " +
         Escaped(actual.substr(from, 48)) + "\n  model  " + Escaped(joined.substr(from, 48)) + "\n";
}

std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected) {
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  if (i == actual.size() && i == expected.size()) return "";
  std::string report = "first difference at write " + std::to_string(i) + " of " +
                       std::to_string(actual.size()) + " (expected " +
                       std::to_string(expected.size()) + ")\n";
  std::size_t from = i >= 3 ? i - 3 : 0;
  for (std::size_t k = from; k < i + 3; ++k) {
    report += "  [" + std::to_string(k) + "] engine ";
    report += k < actual.size() ? Escaped(actual[k]) : "(none)";
    report += "  model ";
    report += k < expected.size() ? Escaped(expected[k]) : "(none)";
    report += "\n";
  }
  return report;
}

}  // namespace vorn::reference
