#include "window/printer/RTavPrintDef.h"

#include <QByteArray>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "window/printer/device_capabilities.h"
#include "window/printer/find_best_match.h"
#include "window/printer/spooler_status_event.h"
#include "window/printer/spooler_watcher.h"

namespace vorn {
namespace {

// The lists keep what the driver's fixed-size answers could hold.
constexpr std::size_t kMaxBins = 26;
constexpr std::size_t kMaxPapers = 101;
constexpr qsizetype kBinNameBytes = 24;
constexpr qsizetype kPaperNameBytes = 64;
constexpr qsizetype kProfileBytes = 80;

// Text as a fixed buffer of the given size holds it: at most size bytes,
// never ending inside a UTF-8 sequence.
QString CutToBytes(QByteArray bytes, qsizetype size) {
  if (bytes.size() > size) {
    qsizetype cut = size;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    bytes.truncate(cut);
  }
  return QString::fromUtf8(bytes);
}

// A name as the driver's name slots hold it: up to a zero byte, cut to the
// slot's size.
QString SlotName(const QString& name, qsizetype size) {
  QByteArray bytes = name.toUtf8();
  if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) bytes.truncate(zero);
  return CutToBytes(bytes, size);
}

// A device-mode field holds the low 16 bits of a setting.
std::int16_t Low16(std::int32_t value) { return static_cast<std::int16_t>(value); }

// Millimetres to the device mode's tenths, halves to even.
std::int16_t Tenths(double millimetres) {
  const double tenths = std::nearbyint(millimetres * 10.0);
  return Low16(static_cast<std::int32_t>(std::clamp(tenths, -2147483648.0, 2147483647.0)));
}

// A driver without duplex reports 0; anything outside the three modes is
// taken as one-sided.
TDuplexPrinting DuplexOf(std::int16_t dmDuplex) {
  if (dmDuplex < DMDUP_SIMPLEX || dmDuplex > DMDUP_HORIZONTAL) return TDuplexPrinting::Simplex;
  return static_cast<TDuplexPrinting>(dmDuplex - 1);
}

QStringList NamesOf(const std::vector<TListEntry>& list) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(list.size()));
  for (const TListEntry& entry : list) names.append(entry.name);
  return names;
}

}  // namespace

TPrinterDefinition::TPrinterDefinition(PrinterObject& printer, QWidget* owner,
                                       std::unique_ptr<JobCounter> jobCounter)
    : QComboBox(owner), FPrinter(printer), FPrinterSettings(new TPrinterSettings(this)) {
  // Only installed printers can be chosen: a drop-down list, not an edit.
  setEditable(false);
  connect(this, &QComboBox::activated, this, &TPrinterDefinition::ComboChange);
  FPrinterNames = FPrinter.Printers();
  LoadCapabilities();
  HookOwnerWindow(owner, std::move(jobCounter));
}

// The watcher goes first: it posts to the hooked window from its thread.
TPrinterDefinition::~TPrinterDefinition() {
  FWatcher.reset();
  if (FHookedWindow) FHookedWindow->removeEventFilter(this);
}

template <class Operation>
void TPrinterDefinition::KeepingErrors(Operation&& operation) {
  try {
    operation();
  } catch (const VornError& error) {
    FPrinterError = error;
  }
}

QString TPrinterDefinition::PrinterName() {
  QString name;
  KeepingErrors([&] { name = CurrentPrinterName(); });
  return name;
}

void TPrinterDefinition::SetPrinterName(const QString& name) {
  KeepingErrors([&] { ChoosePrinter(name, FPrinter.PrinterIndex()); });
}

void TPrinterDefinition::SetProfile(const QString& profile) {
  FProfile = CutToBytes(profile.toUtf8(), kProfileBytes);
}

// Chooses again at once, so the new set takes effect.
void TPrinterDefinition::SetUseWinDefaults(TUseWinDefaults value) {
  FUseWinDefaults = value;
  ReapplyPrinter();
}

// The paper combo box shows the list at once; no event, nothing changed.
void TPrinterDefinition::SetComboPaperSize(QComboBox* combo) {
  FComboPaperSize = combo;
  UpdateLinkedCombo(combo, Entry::Paper, true);
}

void TPrinterDefinition::SetComboPaperSource(QComboBox* combo) { FComboPaperSource = combo; }

void TPrinterDefinition::BeginLoad() { FLoading = true; }

// The stored paper and bin are matched only now, against the printer that
// loading chose, and the form's handlers hear the first refresh.
void TPrinterDefinition::Loaded() {
  FLoading = false;
  const QString paper = FPrinterSettings->FPaperName;
  const QString bin = FPrinterSettings->FBinName;
  FUpdating = false;
  KeepingErrors([&] {
    RefreshPrinterCombo();
    FPrinterSettings->SetPaperSize(paper);
    FPrinterSettings->SetBinSource(bin);
  });
}

void TPrinterDefinition::ReapplyPrinter() {
  KeepingErrors([this] { ChooseAgain(); });
}

void TPrinterDefinition::RereadPrinters() {
  KeepingErrors([this] { FPrinter.Reread(); });
  const QStringList names = FPrinter.Printers();
  if (names == FPrinterNames) return ReapplyPrinter();
  FPrinterNames = names;
  if (!FPrinterNames.contains(FChosenPrinter))
    FChosenPrinter = FPrinterNames.value(CurrentIndexOrNone());
  ReapplyPrinter();
  // Also when no printer could be chosen: the list shows what is installed.
  KeepingErrors([this] { RefreshPrinterCombo(); });
}

void TPrinterDefinition::ChooseAgain() {
  ChoosePrinter(FChosenPrinter, FPrinter.PrinterIndex());
  ApplySettings();
}

// Makes the printer object hand out the current printer's device mode. A
// failure is kept, not raised: the caller goes on without a device mode.
bool TPrinterDefinition::LockDevMode() {
  FDevModePtr = nullptr;
  try {
    PrinterReport report = FPrinter.GetPrinter();
    if (report.deviceMode == 0) {
      FPrinter.SetPrinterIndex(FPrinter.PrinterIndex());
      report = FPrinter.GetPrinter();
    }
    FDeviceName = report.device;
    FDeviceModeHandle = report.deviceMode;
    if (FDeviceModeHandle != 0) {
      FPrinter.SetPrinter(FDeviceName, FDeviceModeHandle);
      FDevModePtr = FPrinter.LockDevMode(FDeviceModeHandle);
    }
  } catch (const VornError& error) {
    FPrinterError = error;
  }
  if (FDevModePtr == nullptr) FLastDevMode.reset();
  return FDevModePtr != nullptr;
}

// Hands the changed record back so the printer object takes it up; a copy
// stays for the capability queries and the custom-size check.
void TPrinterDefinition::UnlockDevMode() {
  FLastDevMode = *FDevModePtr;
  FDevModePtr = nullptr;
  KeepingErrors([this] {
    FPrinter.SetPrinter(FDeviceName, FDeviceModeHandle);
    FPrinter.UnlockDevMode(FDeviceModeHandle);
  });
}

void TPrinterDefinition::LoadCapabilities() {
  if (LockDevMode()) UnlockDevMode();
  LoadPaperAndBinLists();
}

void TPrinterDefinition::LoadPaperAndBinLists() {
  FBinList.clear();
  FPaperList.clear();
  if (FDeviceName.isEmpty()) return;
  DeviceCapabilities& capabilities = FPrinter.Capabilities();
  const TDevMode* deviceMode = FLastDevMode ? &*FLastDevMode : nullptr;
  for (const BinInfo& bin : capabilities.Bins(FDeviceName, deviceMode)) {
    if (FBinList.size() == kMaxBins) break;
    FBinList.push_back({SlotName(bin.name, kBinNameBytes), {bin.code, 0, 0}});
  }
  for (const PaperInfo& paper : capabilities.Papers(FDeviceName, deviceMode)) {
    if (FPaperList.size() == kMaxPapers) break;
    FPaperList.push_back(
        {SlotName(paper.name, kPaperNameBytes), {paper.code, paper.width, paper.length}});
  }
}

QString TPrinterDefinition::CurrentPrinterName() {
  return FPrinterNames.value(FPrinter.PrinterIndex());
}

// A switch of printer (or any write under UseWinDefaults) starts the new
// printer from its driver's defaults and chooses paper and bin by name.
// current is the printer object's current index, -1 only for the user's
// first pick on a system without a default printer.
void TPrinterDefinition::ChoosePrinter(const QString& name, int current) {
  const int target = FUseWinDefaults.Contains(TUseWinDefs::DefaultPrinter)
                         ? -1
                         : FindBestMatch(name, FPrinterNames);
  if (target != current || !FUseWinDefaults.Empty()) {
    FPrinter.SetPrinterIndex(target);
    if (FDeviceModeHandle != 0) {
      FDeviceName = FPrinter.GetPrinter().device;
      FDeviceModeHandle = 0;
      FPrinter.SetPrinter(FDeviceName, 0);
    }
    LoadCapabilities();
    FPrinterSettings->SetPaperSize(QString(FPrinterSettings->FPaperName));
    FPrinterSettings->SetBinSource(QString(FPrinterSettings->FBinName));
    RefreshPrinterCombo();
  } else {
    LoadCapabilities();
  }
  FChosenPrinter = CurrentPrinterName();
  FPrinterError.reset();
  if (!FLoading) ApplySettings();
}

// Without a default printer nothing is current until the user picks one;
// the printer object's error says so, and is kept.
int TPrinterDefinition::CurrentIndexOrNone() {
  try {
    return FPrinter.PrinterIndex();
  } catch (const VornError& error) {
    FPrinterError = error;
    return -1;
  }
}

// Lists every installed printer, the current one chosen; with none
// current (no default printer) none is chosen.
void TPrinterDefinition::RefreshPrinterCombo() {
  FUpdating = true;
  const int current = CurrentIndexOrNone();
  clear();
  addItems(FPrinterNames);
  setCurrentIndex(current);
  UpdateBinCombo(true);
  UpdatePaperCombo(true);
  FUpdating = false;
  emit OnPrinterChange(this);
  emit OnPaperChange(this);
  emit OnBinChange(this);
}

// The user's pick in the list; picking the current printer again does
// nothing. It is the one choice that may come while no printer is current.
void TPrinterDefinition::ComboChange() {
  KeepingErrors([this] {
    const int current = CurrentIndexOrNone();
    if (currentText() != FPrinterNames.value(current)) ChoosePrinter(currentText(), current);
  });
}

// The form hears of the paper whether or not a combo box is linked.
void TPrinterDefinition::UpdatePaperCombo(bool refill) {
  UpdateLinkedCombo(FComboPaperSize, Entry::Paper, refill);
  emit OnPaperChange(this);
}

void TPrinterDefinition::UpdateBinCombo(bool refill) {
  UpdateLinkedCombo(FComboPaperSource, Entry::Bin, refill);
  emit OnBinChange(this);
}

void TPrinterDefinition::UpdateLinkedCombo(QComboBox* combo, Entry entry, bool refill) {
  if (combo == nullptr) return;
  if (refill) {
    combo->clear();
    for (const TListEntry& item : ListOf(entry))
      combo->addItem(item.name, QVariant::fromValue(item.ref));
  }
  // The stored name came from the list; letter case is not told apart.
  combo->setCurrentIndex(combo->findText(StoredName(entry), Qt::MatchFixedString));
}

// Chooses the paper or bin nearest to name on the current printer and
// writes it into the device mode; announces it when the name changed.
// Before the first refresh (FUpdating) only loading stores the name.
void TPrinterDefinition::ChooseEntry(Entry entry, QString name) {
  QString& stored = StoredName(entry);
  if (FLoading) stored = name;
  if (FUpdating) return;
  bool changed = name != stored;
  const bool paper = entry == Entry::Paper;
  if (FUseWinDefaults.Contains(paper ? TUseWinDefs::DefaultPaperSize : TUseWinDefs::DefaultBin))
    name = CurrentEntryName(entry);
  const int index = FindBestMatch(name, NamesOf(ListOf(entry)));
  if (index < 0) return;
  const TListEntry chosen = ListOf(entry)[static_cast<std::size_t>(index)];
  if (chosen.name != stored) changed = true;
  CodeOf(entry) = chosen.ref.code;
  if (paper && FPaperCode != DMPAPER_USER) {
    FPrinterSettings->FPaperWidth = chosen.ref.width / 10.0;
    FPrinterSettings->FPaperLength = chosen.ref.length / 10.0;
  }
  stored = chosen.name;
  ApplySettings();
  if (changed) paper ? UpdatePaperCombo(false) : UpdateBinCombo(false);
}

// What the device mode holds wins over the stored name.
QString TPrinterDefinition::CurrentEntryName(Entry entry) {
  QString result = StoredName(entry);
  if (LockDevMode()) {
    const std::int16_t code =
        entry == Entry::Paper ? FDevModePtr->dmPaperSize : FDevModePtr->dmDefaultSource;
    for (const TListEntry& item : ListOf(entry))
      if (item.ref.code == code) result = item.name;
    UnlockDevMode();
  }
  return result;
}

std::vector<TListEntry>& TPrinterDefinition::ListOf(Entry entry) {
  return entry == Entry::Paper ? FPaperList : FBinList;
}

QString& TPrinterDefinition::StoredName(Entry entry) {
  return entry == Entry::Paper ? FPrinterSettings->FPaperName : FPrinterSettings->FBinName;
}

std::int32_t& TPrinterDefinition::CodeOf(Entry entry) {
  return entry == Entry::Paper ? FPaperCode : FBinCode;
}

bool TPrinterDefinition::LastDevModeHoldsCustomPaper() const {
  return FLastDevMode && FLastDevMode->dmPaperSize == DMPAPER_USER;
}

// Writes the settings into the current printer's device mode; with a
// UseWinDefaults member the device mode's value is taken instead.
void TPrinterDefinition::ApplySettings() {
  if (FLoading || !LockDevMode()) return;
  TDevMode& dm = *FDevModePtr;
  TPrinterSettings& settings = *FPrinterSettings;
  dm.dmFields =
      DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_DUPLEX;
  if (FUseWinDefaults.Contains(TUseWinDefs::DefaultPrintQuality))
    settings.FPrintQuality = dm.dmPrintQuality;
  else
    dm.dmPrintQuality = Low16(settings.FPrintQuality);
  dm.dmCopies = Low16(settings.FCopies);
  if (FUseWinDefaults.Contains(TUseWinDefs::DefaultDuplex))
    settings.FDuplex = DuplexOf(dm.dmDuplex);
  else
    dm.dmDuplex = static_cast<std::int16_t>(static_cast<int>(settings.FDuplex) + DMDUP_SIMPLEX);
  if (dm.dmDefaultSource != FBinCode) {
    if (FUseWinDefaults.Contains(TUseWinDefs::DefaultBin))
      FBinCode = dm.dmDefaultSource;
    else
      dm.dmDefaultSource = Low16(FBinCode);
  }
  const bool paperFromDevice = FUseWinDefaults.Contains(TUseWinDefs::DefaultPaperSize);
  if (dm.dmPaperSize != FPaperCode) {
    if (paperFromDevice)
      FPaperCode = dm.dmPaperSize;
    else
      dm.dmPaperSize = Low16(FPaperCode);
  }
  if (FPaperCode == DMPAPER_USER && !paperFromDevice) {
    dm.dmPaperWidth = Tenths(settings.FPaperWidth);
    dm.dmPaperLength = Tenths(settings.FPaperLength);
    dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  dm.dmOrientation =
      settings.FOrientation == TOrientation::Portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  UnlockDevMode();
}

// The owner's top-level window stands for the form; an MDI parent's client
// area is what gets shown and told.
void TPrinterDefinition::HookOwnerWindow(QWidget* owner, std::unique_ptr<JobCounter> jobCounter) {
  if (owner == nullptr) return;
  QWidget* window = owner->window();
  if (auto* form = qobject_cast<QMainWindow*>(window))
    if (auto* mdi = qobject_cast<QMdiArea*>(form->centralWidget())) window = mdi;
  FHookedWindow = window;
  window->installEventFilter(this);
  connect(window, &QObject::destroyed, this, [this] { FWatcher.reset(); });
  if (jobCounter) FWatcher = std::make_unique<SpoolerWatcher>(std::move(jobCounter), window);
}

bool TPrinterDefinition::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FHookedWindow) {
    if (event->type() == QEvent::Show) ReapplyPrinter();
    if (event->type() == SpoolerStatusEvent::EventType())
      SpoolerStatus(static_cast<SpoolerStatusEvent*>(event)->JobCount());
  }
  return QComboBox::eventFilter(watched, event);
}

// The count is in place before anyone hears of the change.
void TPrinterDefinition::SpoolerStatus(int jobCount) {
  FJobCount = jobCount;
  emit OnJobCountChange(this);
}

}  // namespace vorn
