// What the main form needs of the system: the engine's printer list,
// spooler, clock and file reader, the printer object the chooser works
// through, the job counter of its spooler watcher, the program file whose
// version block and time stamp make the build information, the paper of
// each printer for the preview, and what makes a PDF of a listing. The
// program plugs in CUPS, the disk and the renderer;
// tests plug in their own.
#pragma once

#include <QString>
#include <memory>

#include "engine/job/job_converter.h"
#include "engine/job/printer_list.h"
#include "engine/job/spooler.h"
#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"
#include "engine/job/printer_paper.h"
#include "window/printer/job_counter.h"
#include "window/printer/printer_object.h"

namespace vorn {

struct FormPlatform {
  const PrinterList& printers;
  Spooler& printerSpooler;
  const Clock& clock;
  FileOpener& files;
  PrinterObject& printer;
  std::unique_ptr<JobCounter> jobCounter;      // none: no spooler watcher
  QString programFile;                         // full path
  const PrinterPaper* printerPaper = nullptr;  // none: the system's paper for every printer
  JobConverter* pdfConverter = nullptr;        // none: PCL only
};

}  // namespace vorn
