#include "window/form/print_run.h"

#include <QFile>
#include <algorithm>
#include <utility>

namespace vorn {

QString FileNamePart(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(slash + 1);
}

PrintRun::PrintRun(const ListingPlatform& platform, PrintRunSettings settings, Caption caption)
    : FPlatform(platform), FSettings(std::move(settings)), FCaption(std::move(caption)) {}

ListingReport PrintRun::PrintAll(const QStringList& paths) {
  ListingReport lost;
  for (const QString& path : paths) {
    const ListingReport report = PrintFile(path);
    lost.unprintable += report.unprintable;
    lost.symbolSet = report.symbolSet;
  }
  return lost;
}

ListingReport PrintRun::PrintFile(const QString& path) {
  RaiseWithoutPrinter();
  FCaption(kPrintingLead + FileNamePart(path));
  ListingReport report;
  try {
    // The engine fills in both; each listing starts from the panel's.
    ListingOptions options = FSettings.options;
    PageLayout layout = FSettings.layout;
    report =
        VornListProcess(QFile::encodeName(path).toStdString(), options, layout, FPlatform,
                        ListingDestination{std::nullopt, DocumentFormat{FSettings.sendAs, {}, {}}});
  } catch (...) {
    FCaption(QString());
    throw;
  }
  FCaption(QString());
  return report;
}

void PrintRun::RaiseWithoutPrinter() const {
  if (FSettings.options.PrinterIndex >= 0) return;
  if (FSettings.printerError) throw VornError(*FSettings.printerError);
}

}  // namespace vorn
