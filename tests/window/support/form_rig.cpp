#include "tests/window/support/form_rig.h"

#include <QStringList>

#include "tests/reliability/engine_harness.h"
#include "window/printer/RTavPrintDef.h"

namespace vorn::testing {

QString TestBinaryFile(const char* name) {
  return QStringLiteral(VORN_TEST_BINARY_DIR "/") + QString::fromLatin1(name);
}

FormRig::FormRig(std::vector<std::string> printerNames, int defaultIndex)
    : printers(std::move(printerNames), defaultIndex, {}) {}

TfrmMain& FormRig::Open(const QString& programFile) {
  form = std::make_unique<TfrmMain>(FormPlatform{printers.list, spooler, clock, files,
                                                 *printers.printer, nullptr, programFile, &paper});
  form->show();
  return *form;
}

Paper FixedPrinterPaper::Of(const std::string& printerName) const {
  const auto named = papers.find(printerName);
  return *PaperByName(named == papers.end() ? "letter" : named->second);
}

void FormRig::Add(const std::vector<std::string>& paths) {
  QStringList list;
  for (const std::string& path : paths) list.append(QString::fromStdString(path));
  form->LMDFMDropFMDragDrop(form->LMDFMDrop, static_cast<int>(list.size()), 0, 0, list);
}

void FormRig::ChoosePrinter(int index) {
  form->PrinterDefinition->setCurrentIndex(index);
  emit form->PrinterDefinition->activated(index);
}

std::string FormRig::ExpectedListing(const std::string& path, const ListingOptions& options) {
  return reference::ExpectedJob(files.files[path].bytes, options, path, reference::MomentOf(clock));
}

}  // namespace vorn::testing
