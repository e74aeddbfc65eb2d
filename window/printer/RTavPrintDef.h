// The printer chooser: a drop-down list of the installed printers. Choosing
// an entry makes that printer current in the printer object; the chooser
// keeps a set of page settings (TPrinterSettings) and writes them into the
// chosen printer's device mode, can fill two combo boxes with the printer's
// papers and bins, and follows its owner window: when the window is shown
// the chosen printer is chosen again, and the print server's job count is
// passed on.
//
// A failure of the printer object (no printers, no default printer, no print
// server) never leaves the chooser: it keeps the error, which PrinterError()
// gives, so the window can report it. Without printers or a print server the
// chooser stays empty; with printers but no default printer it lists them
// with none chosen until the user picks one.
//
// On the print server, with its job count followed:
//   TPrinterDefinition chooser(CupsPrinterObject(), form, std::make_unique<CupsJobCounter>());
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/vorn_error.h"
#include "window/printer/TPrinterSettings.h"
#include "window/printer/dev_mode.h"
#include "window/printer/job_counter.h"
#include "window/printer/print_def_types.h"
#include "window/printer/printer_object.h"

namespace vorn {

class SpoolerWatcher;

// The record attached to every paper and bin entry.
struct TWordRef {
  std::int16_t code = 0;    // DMPAPER or DMBIN value
  std::int32_t width = 0;   // tenths of a millimetre; 0 for bins
  std::int32_t length = 0;  // tenths of a millimetre; 0 for bins
};

struct TListEntry {
  QString name;
  TWordRef ref;
};

class TPrinterDefinition : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QString PrinterName READ PrinterName WRITE SetPrinterName)
  Q_PROPERTY(QString Profile READ Profile WRITE SetProfile)
  Q_PROPERTY(int JobCount READ JobCount)

 public:
  // The printer object must outlive the chooser. owner is the window the
  // chooser follows (its top-level window is watched); with a job counter a
  // spooler watcher reports the job count to that window while the chooser
  // lives.
  TPrinterDefinition(PrinterObject& printer, QWidget* owner,
                     std::unique_ptr<JobCounter> jobCounter = nullptr);
  ~TPrinterDefinition() override;

  // The printer object's current printer; empty when there is none.
  QString PrinterName();
  // Chooses the installed printer nearest to name (the default printer with
  // DefaultPrinter in UseWinDefaults).
  void SetPrinterName(const QString& name);

  TPrinterSettings* PrinterSettings() const { return FPrinterSettings; }

  QString Profile() const { return FProfile; }
  // Keeps the first 80 bytes (of its UTF-8 text; a character is never cut).
  void SetProfile(const QString& profile);

  TUseWinDefaults UseWinDefaults() const { return FUseWinDefaults; }
  // Stores the set, then chooses the chosen printer again under it.
  void SetUseWinDefaults(TUseWinDefaults value);

  // Linked combo boxes, not owned; a deleted one unlinks itself. The paper
  // combo is filled at once, the bin combo at the next refresh.
  QComboBox* ComboPaperSize() const { return FComboPaperSize; }
  void SetComboPaperSize(QComboBox* combo);
  QComboBox* ComboPaperSource() const { return FComboPaperSource; }
  void SetComboPaperSource(QComboBox* combo);

  // The job count the last spooler-status event carried.
  int JobCount() const { return FJobCount; }

  // The papers and bins of the printer whose device mode was read last.
  const std::vector<TListEntry>& PaperList() const { return FPaperList; }
  const std::vector<TListEntry>& BinList() const { return FBinList; }

  // Loading: between BeginLoad and Loaded the stored values are applied as a
  // form applies them (PrinterName, the settings, UseWinDefaults, in that
  // order); Loaded then refreshes the list and chooses paper and bin.
  void BeginLoad();
  void Loaded();
  bool IsLoading() const { return FLoading; }

  // Chooses the chosen printer again and writes the settings.
  void ReapplyPrinter();
  // Reads the installed printers again and lists them; the chosen printer
  // stays chosen while it is installed, the default printer takes the place
  // of one that is gone.
  void RereadPrinters();

  // The printer object's error from the last operation that failed; cleared
  // when a printer has been chosen.
  const std::optional<VornError>& PrinterError() const { return FPrinterError; }

  // The window whose show and spooler-status events the chooser follows.
  QWidget* HookedWindow() const { return FHookedWindow; }

 signals:
  void OnPrinterChange(QObject* Sender);
  void OnPaperChange(QObject* Sender);
  void OnBinChange(QObject* Sender);
  // Sender is the TPrinterSettings object.
  void OnOrientationChange(QObject* Sender);
  void OnJobCountChange(QObject* Sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TPrinterSettings;

  enum class Entry { Paper, Bin };

  bool LockDevMode();
  void UnlockDevMode();
  void LoadCapabilities();
  void LoadPaperAndBinLists();
  void ChoosePrinter(const QString& name, int current);
  int CurrentIndexOrNone();
  QString CurrentPrinterName();
  void RefreshPrinterCombo();
  void ComboChange();
  void ChooseAgain();
  void UpdatePaperCombo(bool refill);
  void UpdateBinCombo(bool refill);
  void UpdateLinkedCombo(QComboBox* combo, Entry entry, bool refill);
  void ApplySettings();
  void HookOwnerWindow(QWidget* owner, std::unique_ptr<JobCounter> jobCounter);
  void SpoolerStatus(int jobCount);

  // Choosing and reading a paper or a bin, for the settings object.
  void ChooseEntry(Entry entry, QString name);
  QString CurrentEntryName(Entry entry);
  std::vector<TListEntry>& ListOf(Entry entry);
  QString& StoredName(Entry entry);
  std::int32_t& CodeOf(Entry entry);
  bool LastDevModeHoldsCustomPaper() const;

  // Runs an operation of the printer object; its error is kept, not thrown.
  template <class Operation>
  void KeepingErrors(Operation&& operation);

  PrinterObject& FPrinter;
  QString FDeviceName;
  DevModeHandle FDeviceModeHandle = 0;
  TDevMode* FDevModePtr = nullptr;
  std::optional<TDevMode> FLastDevMode;  // as read last; none after a failed lock
  QString FChosenPrinter;
  QString FProfile;
  int FJobCount = 0;
  std::int32_t FBinCode = 0;
  std::int32_t FPaperCode = 0;
  bool FUpdating = true;
  bool FLoading = false;
  QPointer<QComboBox> FComboPaperSize;
  QPointer<QComboBox> FComboPaperSource;
  TPrinterSettings* FPrinterSettings;
  QPointer<QWidget> FHookedWindow;
  TUseWinDefaults FUseWinDefaults;
  QStringList FPrinterNames;
  std::vector<TListEntry> FBinList;
  std::vector<TListEntry> FPaperList;
  std::optional<VornError> FPrinterError;
  std::unique_ptr<SpoolerWatcher> FWatcher;
};

}  // namespace vorn

Q_DECLARE_METATYPE(vorn::TWordRef)
