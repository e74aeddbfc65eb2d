// VornPrint: prints one text file as a PCL listing on a CUPS printer, or to
// a file; as a PDF where the printer or the file asks for one.
#include <clocale>
#include <iostream>

#include "console/file_search.h"
#include "console/program.h"
#include "cups/cups_printer_list.h"
#include "cups/cups_printer_paper.h"
#include "cups/cups_spooler.h"
#include "engine/base/interruption.h"
#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"
#include "render/loaded_pdf_converter.h"

int main(int argc, char** argv) {
  vorn::InstallSignalHandlers();
  // Weekday and month names of the listing header come from the locale.
  std::setlocale(LC_ALL, "");
  vorn::CupsSpooler spooler;
  vorn::SystemClock clock;
  vorn::PosixFileOpener files;
  vorn::render::LoadedPdfConverter pdfConverter;
  vorn::CupsPrinterPaper printerPaper;
  vorn::console::ConsoleContext context{
      std::cout,
      std::cin,
      []() -> const vorn::PrinterList& { return vorn::CupsPrinters(); },
      spooler,
      clock,
      files,
      vorn::console::SearchPlaces::OfThisProcess(),
      vorn::console::ProgramFileName(),
      &pdfConverter,
      &std::cerr,
      &printerPaper,
  };
  return vorn::console::RunVornPrint(vorn::console::ParametersFromArgv(argc, argv), context);
}
