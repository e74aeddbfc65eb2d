// The form's print run without its controls: the files in order, one
// listing each with the options the panel shows, a caption naming the file
// while it prints. It needs no widget, so it runs and is tested without one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/base/vorn_error.h"
#include "engine/job/document_format.h"
#include "engine/listing/formatter.h"
#include "engine/listing/listing_options.h"

namespace vorn {

// What the caption says before the file's name; it stays whole when the
// name is shortened.
inline const QString kPrintingLead = QStringLiteral("Printing ");

// What follows the last "/" or "\" of a path.
QString FileNamePart(const QString& path);

// The panel's choices as the run takes them.
struct PrintRunSettings {
  ListingOptions options;  // PrinterIndex -1: no printer chosen
  PageLayout layout;       // the layout table's fields
  SendAs sendAs = SendAs::kAutomatic;
  // The chooser's reason for having no printer, if it has one.
  std::optional<VornError> printerError;
  // The chosen printer's paper, for which each listing is laid out; none:
  // the system's.
  std::optional<Paper> paper = std::nullopt;
};

class PrintRun {
 public:
  // Shows the caption of the run: the file being printed, empty between
  // files.
  using Caption = std::function<void(const QString&)>;

  // How far the run has got: the file (from 1) of how many, and the page
  // the listing has just begun; called on the run's thread for every page.
  // What it raises (Interrupted, for a cancel) ends the run.
  using Progress = std::function<void(int file, int files, std::int64_t page)>;

  PrintRun(const ListingPlatform& platform, PrintRunSettings settings, Caption caption);

  void SetProgress(Progress progress) { FProgress = std::move(progress); }

  // Every path in order; the first failure ends the run, and a cancel
  // (RequestCancel) ends it with Interrupted before the next file. The report holds
  // the characters lost in all the files and the last file's symbol set.
  ListingReport PrintAll(const QStringList& paths);
  // The same for paths given as the system's bytes, which need not be text.
  ListingReport PrintPaths(const QList<QByteArray>& paths);
  // One listing; the caption names the file while it prints and is emptied
  // after, also when the listing fails. Without a printer the chooser's
  // error is the listing's error.
  ListingReport PrintFile(const QString& path);
  ListingReport PrintPath(const QByteArray& path);

 private:
  ListingReport PrintOne(const QByteArray& path, int file, int files);
  void RaiseWithoutPrinter() const;

  ListingPlatform FPlatform;
  PrintRunSettings FSettings;
  Caption FCaption;
  Progress FProgress;
};

}  // namespace vorn
