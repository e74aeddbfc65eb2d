#include "window/form/print_run.h"

#include <QFile>
#include <algorithm>
#include <utility>

#include "engine/base/interruption.h"

namespace vorn {

QString FileNamePart(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(slash + 1);
}

PrintRun::PrintRun(const ListingPlatform& platform, PrintRunSettings settings, Caption caption)
    : FPlatform(platform), FSettings(std::move(settings)), FCaption(std::move(caption)) {}

ListingReport PrintRun::PrintAll(const QStringList& paths) {
  QList<QByteArray> bytes;
  for (const QString& path : paths) bytes.append(QFile::encodeName(path));
  return PrintPaths(bytes);
}

ListingReport PrintRun::PrintPaths(const QList<QByteArray>& paths) {
  ListingReport lost;
  const int files = static_cast<int>(paths.size());
  for (int file = 0; file < files; ++file) {
    // A cancel between two files leaves the next one unprinted.
    CheckInterruption();
    const ListingReport report = PrintOne(paths[file], file + 1, files);
    lost.unprintable += report.unprintable;
    lost.symbolSet = report.symbolSet;
  }
  return lost;
}

ListingReport PrintRun::PrintFile(const QString& path) {
  return PrintOne(QFile::encodeName(path), 1, 1);
}

ListingReport PrintRun::PrintPath(const QByteArray& path) { return PrintOne(path, 1, 1); }

ListingReport PrintRun::PrintOne(const QByteArray& path, int file, int files) {
  RaiseWithoutPrinter();
  FCaption(kPrintingLead + FileNamePart(QFile::decodeName(path)));
  ListingReport report;
  try {
    // The engine fills in both; each listing starts from the panel's.
    ListingOptions options = FSettings.options;
    PageLayout layout = FSettings.layout;
    FitLayoutToPaper(ListingPaper(FSettings.paper, std::nullopt), options.Compressed,
                     options.Landscape, layout);
    ListingPlatform platform = FPlatform;
    if (FProgress)
      platform.pageBegun = [this, file, files](std::int64_t page) { FProgress(file, files, page); };
    report =
        VornListProcess(path.toStdString(), options, layout, platform,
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
