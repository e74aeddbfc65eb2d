// The console program's run: switches, printer choice, file name, file
// search and one listing, with every error ending in the last-chance report.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "console/file_search.h"
#include "console/parameters.h"
#include "engine/job/job_converter.h"
#include "engine/job/printer_list.h"
#include "engine/job/printer_paper.h"
#include "engine/job/spooler.h"
#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"

namespace vorn::console {

// What a run talks to. The program plugs in the console, CUPS and the disk;
// tests plug in streams and fakes.
struct ConsoleContext {
  std::ostream& out;
  std::istream& in;
  // Asked only when the run needs printers: printing to a file needs no print
  // server at all.
  std::function<const PrinterList&()> printers;
  Spooler& printerSpooler;
  const Clock& clock;
  FileOpener& files;
  SearchPlaces searchPlaces;
  std::string moduleName;                // the program's file name, for the error report
  JobConverter* pdfConverter = nullptr;  // makes PDFs; none: PCL only
  // Standard error, where the lines of out go instead when the listing goes
  // to the same open file as standard output; none: they stay on out.
  std::ostream* errorOut = nullptr;
  // The printers' paper, for which the listing is laid out; none: the
  // system's paper for every printer.
  const PrinterPaper* printerPaper = nullptr;
};

// One run of the program, its parameters read once as its switches; returns
// the exit status: 0 when the run ends normally (the file not found
// included), 1 after an error report. A listing to standard output (/o:
// naming the same open file as descriptor 1: /dev/stdout, /dev/fd/1, ...) is
// all that goes there; the run's lines go to errorOut.
int RunVornPrint(const Parameters& parameters, ConsoleContext& context);

}  // namespace vorn::console
