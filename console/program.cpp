#include "console/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <optional>

#include "console/output_format.h"
#include "console/printer_choice.h"
#include "console/texts.h"
#include "engine/base/vorn_error.h"
#include "engine/listing/formatter.h"
#include "engine/listing/listing_options.h"
#include "engine/text/text_encoding.h"

namespace vorn::console {
namespace {

// Stands in for the printer list when the listing goes to a file, which never
// looks a printer up: a file has no printers.
class NoPrinters final : public PrinterList {
 public:
  int Count() const override { return 0; }
  std::string Name(int index) const override {
    CheckPrinterIndex(*this, index);
    return {};
  }
  int DefaultIndex() const override {
    RaisePrinterError("There is no default printer currently selected");
  }
};

// The default printer, or the error that says why there is none. The error
// waits: /listprinters, /help and a "/p:" choice work without a default.
struct DefaultChoice {
  std::optional<PrinterChoice> printer;
  std::exception_ptr failure;
};

DefaultChoice AskDefaultPrinter(const PrinterList& printers) {
  try {
    return {DefaultPrinter(printers), nullptr};
  } catch (const VornError&) {
    return {std::nullopt, std::current_exception()};
  }
}

// The listing options the switches set; the rest keep their defaults.
void ApplyOptionSwitches(const Switches& switches, ListingOptions& options) {
  if (switches.landscape) options.Landscape = true;
  if (switches.full) options.Compressed = false;
  if (switches.noIbm) options.IbmSymbolSet = false;
  if (switches.sixLinesPerInch) options.LinesPerInch = 6;
  if (switches.lines) options.BarHeight = 1;
  if (switches.color) options.Color = true;
}

// Without /enc: the locale's character set; /enc:bytes the bytes as they
// are. Raises Exception "Unknown text encoding ..." for a name not known.
std::optional<EncodingChoice> EncodingOf(const Switches& switches) {
  if (!switches.encoding) return SystemEncodingChoice();
  if (NamesBytes(*switches.encoding)) return std::nullopt;
  return ParseEncodingName(*switches.encoding);
}

// Picks the printer and announces where the listing goes; sets PrinterIndex.
void AnnounceDestination(const Switches& switches, ConsoleContext& context,
                         const DefaultChoice& defaultChoice, ListingOptions& options) {
  if (switches.outputFile) {
    WriteLine(context.out, "Printing to file " + ForTerminal(*switches.outputFile));
    return;
  }
  std::optional<PrinterChoice> chosen =
      ChoosePrinter(switches, context.printers(), defaultChoice.printer);
  if (!chosen) std::rethrow_exception(defaultChoice.failure);
  options.PrinterIndex = chosen->index;
  WriteLine(context.out, "Printing on " + ForTerminal(chosen->name) + ", printer number " +
                             std::to_string(chosen->index));
}

// Raises "Output file is the input file: PATH @ StartJob" when output names
// the same file (device and inode) as input: printing it would overwrite the
// file being read.
void RefuseOutputOverInput(const std::string& output, const std::string& input) {
  struct stat out {
  }, in{};
  if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0) return;
  if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
    RaiseException("Output file is the input file: " + output + " @ StartJob");
}

// The paper the listing is printed on: the one asked for, else a printer's
// default media (the system's paper for a raw queue), else the system's.
Paper ListingPaperOf(const DocumentFormat& format, const std::optional<std::string>& outputFile,
                     const PrinterList& printers, const ListingOptions& options,
                     const ConsoleContext& context) {
  if (format.paper || outputFile || context.printerPaper == nullptr)
    return ListingPaper(format.paper, std::nullopt);
  return context.printerPaper->Of(printers.Name(options.PrinterIndex));
}

void PrintFound(const std::string& path, ListingOptions& options, ConsoleContext& context,
                const std::optional<std::string>& outputFile, const DocumentFormat& format) {
  if (outputFile) RefuseOutputOverInput(*outputFile, path);
  NoPrinters noPrinters;
  const PrinterList& printers = outputFile ? noPrinters : context.printers();
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  FitLayoutToPaper(ListingPaperOf(format, outputFile, printers, options, context),
                   options.Compressed, options.Landscape, layout);
  // The user sees where the listing goes before the job starts.
  context.out.flush();
  const ListingReport report =
      VornListProcess(path, options, layout,
                      ListingPlatform{printers, context.printerSpooler, context.clock,
                                      context.files, context.pdfConverter},
                      ListingDestination{outputFile, format});
  if (report.unprintable > 0)
    WriteLine(context.out, UnprintableCharactersLine(report.unprintable, report.symbolSet));
}

int MainSequence(const Switches& switches, ConsoleContext& context) {
  ListingOptions options;
  options.Variant = ListingVariant::Console;
  const std::optional<std::string>& outputFile = switches.outputFile;
  DefaultChoice defaultChoice;
  if (!outputFile) defaultChoice = AskDefaultPrinter(context.printers());

  WriteBanner(context.out);
  if (switches.listPrinters) {
    ListPrinters(context.out, context.printers());
    return 0;
  }
  if (switches.help) {
    ShowUsage(context.out);
    return 0;
  }
  ApplyOptionSwitches(switches, options);
  const DocumentFormat format = ChooseDocumentFormat(switches);
  options.Encoding = EncodingOf(switches);
  AnnounceDestination(switches, context, defaultChoice, options);

  const std::string fileName = ChooseFileName(switches, context.out, context.in);
  WriteLine(context.out, "filename: " + ForTerminal(fileName));
  std::optional<std::string> found = LocateFile(fileName, context.searchPlaces);
  if (!found) {
    WriteLine(context.out, "Cannot locate " + ForTerminal(fileName) + ". Sorry.");
    return 0;
  }
  WriteLine(context.out, "Found: " + ForTerminal(*found));
  PrintFound(*found, options, context, outputFile, format);
  return 0;
}

// True when path names the open file of standard output, by whatever name:
// the listing's bytes are then all that may go there.
bool NamesStandardOutput(const std::string& path) {
  struct stat named {
  }, standard{};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

// For the life of a run, the lines of out go where errorOut's go.
class LinesAside {
 public:
  LinesAside(std::ostream& out, std::ostream& errorOut) : out_(out), own_(out.rdbuf()) {
    out_.flush();
    out_.rdbuf(errorOut.rdbuf());
  }
  ~LinesAside() {
    out_.flush();
    out_.rdbuf(own_);
  }
  LinesAside(const LinesAside&) = delete;
  LinesAside& operator=(const LinesAside&) = delete;

 private:
  std::ostream& out_;
  std::streambuf* own_;
};

}  // namespace

int RunVornPrint(const Parameters& parameters, ConsoleContext& context) {
  std::optional<LinesAside> aside;  // held through the error report too
  try {
    const Switches switches(parameters);
    if (context.errorOut != nullptr && switches.outputFile &&
        NamesStandardOutput(*switches.outputFile))
      aside.emplace(context.out, *context.errorOut);
    const int status = MainSequence(switches, context);
    context.out.flush();
    return status;
  } catch (...) {
    WriteErrorReport(context.out, std::current_exception(), context.moduleName);
    return 1;
  }
}

}  // namespace vorn::console
