// A main form over fixed printers, the recording spooler, a fixed clock and
// files in memory, with its modal dialogs answered.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/recording_spooler.h"
#include "tests/window/support/fixed_capabilities.h"
#include "tests/window/support/modal_answerer.h"
#include "window/form/GUIVornListUnit.h"
#include "window/form/file_drop.h"
#include "engine/job/printer_paper.h"

namespace vorn::testing {

// A file next to the test programs (the version probes live there).
QString TestBinaryFile(const char* name);

// Papers by printer name; Letter for a printer not named.
class FixedPrinterPaper final : public PrinterPaper {
 public:
  std::map<std::string, std::string> papers;
  Paper Of(const std::string& printerName) const override;
};

class FormRig {
 public:
  // Printers by name, the default by index (-1: none).
  explicit FormRig(std::vector<std::string> printerNames = {"Alpha_Raw", "Office Laser",
                                                            "Wide Plotter"},
                   int defaultIndex = 1);

  // Creates the form on programFile and shows it.
  TfrmMain& Open(const QString& programFile = TestBinaryFile("version_probe_full"));

  // Appends entries, checked, as a drop would.
  void Add(const std::vector<std::string>& paths);
  // Chooses the printer at index as the user would.
  void ChoosePrinter(int index);
  // The listing the reference model expects of the file at path (in files)
  // with these options, at the clock's time.
  std::string ExpectedListing(const std::string& path, const ListingOptions& options);

  FixedPrinters printers;
  RecordingSpooler spooler;
  FixedClock clock{2026, 12, 15, 17, 4};
  MemoryFileOpener files;
  ModalAnswerer answerer;
  FixedPrinterPaper paper;
  std::unique_ptr<TfrmMain> form;
};

}  // namespace vorn::testing
