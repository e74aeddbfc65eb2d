// The window program: prints the files of a list as listings on a CUPS
// printer.
#include <QApplication>
#include <clocale>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/base/interruption.h"
#include "render/loaded_pdf_converter.h"
#include "window/cups/cups_job_counter.h"
#include "window/cups/cups_printer_object.h"
#include "window/cups/cups_printer_paper.h"
#include "window/form/GUIVornListUnit.h"
#include "window/form/error_box.h"

int main(int argc, char** argv) {
  // A print job runs on this thread, which is where the signals must come
  // (the spooler watcher's thread keeps them away from itself).
  vorn::InstallSignalHandlers();
  QApplication application(argc, argv);
  // The dates' weekday and month names come from the user's locale.
  std::setlocale(LC_ALL, "");
  QApplication::setApplicationName(QString::fromLatin1(vorn::kApplicationTitle));

  const vorn::PrinterList& printers = vorn::CupsPrinters();
  vorn::CupsSpooler spooler;
  vorn::SystemClock clock;
  vorn::PosixFileOpener files;
  vorn::CupsPrinterPaper paper;
  vorn::render::LoadedPdfConverter pdfConverter;
  vorn::TfrmMain frmMain({printers, spooler, clock, files, vorn::CupsPrinterObject(),
                          std::make_unique<vorn::CupsJobCounter>(),
                          QCoreApplication::applicationFilePath(), &paper, &pdfConverter});
  frmMain.show();
  return application.exec();
}
