// The window program: prints the files of a list as listings on a CUPS
// printer.
#include <QApplication>
#include <clocale>
#include <memory>

#include "cups/cups_printer_list.h"
#include "cups/cups_spooler.h"
#include "engine/base/interruption.h"
#include "render/loaded_pdf_converter.h"
#include "window/cups/cups_device_capabilities.h"
#include "window/cups/cups_job_counter.h"
#include "cups/cups_printer_paper.h"
#include "window/form/GUIVornListUnit.h"
#include "window/form/command_line.h"
#include "window/form/error_box.h"
#include "window/printer/rereadable_printer_list.h"
#include "window/printer/snapshot_printer.h"

int main(int argc, char** argv) {
  // A print job runs on this thread, which is where the signals must come
  // (the spooler watcher's thread keeps them away from itself).
  vorn::InstallSignalHandlers();
  QApplication application(argc, argv);
  // The dates' weekday and month names come from the user's locale.
  std::setlocale(LC_ALL, "");
  QApplication::setApplicationName(QString::fromLatin1(vorn::kApplicationTitle));

  // The printers are read again whenever the window is activated.
  vorn::RereadablePrinterList printers([] { return std::make_unique<vorn::CupsPrinterList>(); });
  vorn::SnapshotPrinter printer(printers, std::make_unique<vorn::CupsDeviceCapabilities>(),
                                [&printers] { printers.Reread(); });
  vorn::CupsSpooler spooler;
  vorn::SystemClock clock;
  vorn::PosixFileOpener files;
  vorn::CupsPrinterPaper paper;
  vorn::render::LoadedPdfConverter pdfConverter;
  vorn::TfrmMain frmMain({printers, spooler, clock, files, printer,
                          std::make_unique<vorn::CupsJobCounter>(),
                          QCoreApplication::applicationFilePath(), &paper, &pdfConverter});
  frmMain.show();
  // Files named on the command line, as a file manager's "Open with" names them.
  vorn::AddCommandLineFiles(frmMain, vorn::CommandLineNames(argc, argv));
  return application.exec();
}
