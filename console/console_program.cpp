#include "console/console_program.h"

#include <exception>
#include <optional>

#include "console/banner.h"
#include "console/choose_file_name.h"
#include "console/choose_printer.h"
#include "console/console_lines.h"
#include "console/encoding_switch.h"
#include "console/error_report.h"
#include "console/list_printers.h"
#include "console/output_file.h"
#include "console/output_format.h"
#include "console/show_usage.h"
#include "console/switches.h"
#include "engine/listing/formatter.h"
#include "engine/listing/listing_options.h"
#include "engine/base/vorn_error.h"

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

// Picks the printer and announces where the listing goes; sets PrinterIndex.
void AnnounceDestination(const Parameters& parameters, ConsoleContext& context,
                         const std::optional<std::string>& outputFile,
                         const DefaultChoice& defaultChoice, ListingOptions& options) {
  if (outputFile) {
    WriteLine(context.out, "Printing to file " + ForTerminal(*outputFile));
    return;
  }
  std::optional<PrinterChoice> chosen =
      ChoosePrinter(parameters, context.printers(), defaultChoice.printer);
  if (!chosen) std::rethrow_exception(defaultChoice.failure);
  options.PrinterIndex = chosen->index;
  WriteLine(context.out, "Printing on " + ForTerminal(chosen->name) + ", printer number " +
                             std::to_string(chosen->index));
}

void PrintFound(const std::string& path, ListingOptions& options, ConsoleContext& context,
                const std::optional<std::string>& outputFile, const DocumentFormat& format) {
  if (outputFile) RefuseOutputOverInput(*outputFile, path);
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  // The user sees where the listing goes before the job starts.
  context.out.flush();
  NoPrinters noPrinters;
  const PrinterList& printers = outputFile ? noPrinters : context.printers();
  const ListingReport report =
      VornListProcess(path, options, layout,
                      ListingPlatform{printers, context.printerSpooler, context.clock, context.files,
                                      context.pdfConverter},
                      ListingDestination{outputFile, format});
  if (report.unprintable > 0)
    WriteLine(context.out, UnprintableCharactersLine(report.unprintable, report.symbolSet));
}

int MainSequence(const Parameters& parameters, ConsoleContext& context) {
  ListingOptions options;
  options.Variant = ListingVariant::Console;
  const std::optional<std::string> outputFile = OutputFile(parameters);
  DefaultChoice defaultChoice;
  if (!outputFile) defaultChoice = AskDefaultPrinter(context.printers());

  WriteBanner(context.out);
  if (ListPrintersRequested(parameters)) {
    ListPrinters(context.out, context.printers());
    return 0;
  }
  if (HelpRequested(parameters)) {
    ShowUsage(context.out);
    return 0;
  }
  ApplyOptionSwitches(parameters, options);
  const DocumentFormat format = ChooseDocumentFormat(parameters, outputFile);
  options.Encoding = EncodingSwitch(parameters);
  AnnounceDestination(parameters, context, outputFile, defaultChoice, options);

  const std::string fileName = ChooseFileName(parameters, context.out, context.in);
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

}  // namespace

int RunVornPrint(const Parameters& parameters, ConsoleContext& context) {
  try {
    const int status = MainSequence(parameters, context);
    context.out.flush();
    return status;
  } catch (...) {
    WriteErrorReport(context.out, std::current_exception(), context.moduleName);
    return 1;
  }
}

}  // namespace vorn::console
