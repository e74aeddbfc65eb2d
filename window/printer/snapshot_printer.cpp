#include "window/printer/snapshot_printer.h"

#include "engine/base/vorn_error.h"

namespace vorn {

SnapshotPrinter::SnapshotPrinter(const PrinterList& list,
                                 std::unique_ptr<DeviceCapabilities> capabilities,
                                 std::function<void()> reread)
    : FList(list), FCapabilities(std::move(capabilities)), FReread(std::move(reread)) {
  ReadNames();
  FRecordOf.assign(static_cast<std::size_t>(FNames.size()), 0);
}

void SnapshotPrinter::ReadNames() {
  FNames.clear();
  for (int i = 0; i < FList.Count(); ++i) FNames.append(QString::fromStdString(FList.Name(i)));
}

// Records and the current printer follow their names to their new places;
// those of printers that are gone go with them.
void SnapshotPrinter::Reread() {
  if (!FReread) return;
  const QString current = FIndex >= 0 ? FNames[FIndex] : QString();
  std::map<QString, DevModeHandle> recordByName;
  for (qsizetype i = 0; i < FNames.size(); ++i)
    if (const DevModeHandle record = FRecordOf[static_cast<std::size_t>(i)]; record != 0)
      recordByName[FNames[i]] = record;
  FReread();
  ReadNames();
  FRecordOf.assign(static_cast<std::size_t>(FNames.size()), 0);
  for (qsizetype i = 0; i < FNames.size(); ++i)
    if (const auto kept = recordByName.find(FNames[i]); kept != recordByName.end()) {
      FRecordOf[static_cast<std::size_t>(i)] = kept->second;
      recordByName.erase(kept);
    }
  for (const auto& [name, record] : recordByName) FRecords.erase(record);
  FIndex = current.isEmpty() ? -1 : static_cast<int>(FNames.indexOf(current));
}

// The default printer becomes current on first use, without a record yet:
// the record is built when a printer is selected by index.
int SnapshotPrinter::PrinterIndex() {
  if (FIndex < 0) {
    const int fallback = FList.DefaultIndex();
    CheckPrinterIndex(FList, fallback);
    FIndex = fallback;
  }
  return FIndex;
}

// A printer keeps its record across switches; it is built once, here.
void SnapshotPrinter::SetPrinterIndex(int index) {
  if (index == -1) index = FList.DefaultIndex();
  CheckPrinterIndex(FList, index);
  FIndex = index;
  if (FRecordOf[static_cast<std::size_t>(index)] == 0) BuildRecord(index);
}

PrinterReport SnapshotPrinter::GetPrinter() {
  const int index = PrinterIndex();
  return {FNames[index], FRecordOf[static_cast<std::size_t>(index)]};
}

// Selection by name: with handle 0 the printer starts afresh from its
// defaults, otherwise the given record becomes its own.
void SnapshotPrinter::SetPrinter(const QString& device, DevModeHandle deviceMode) {
  const int index = static_cast<int>(FNames.indexOf(device));
  CheckPrinterIndex(FList, index);
  FIndex = index;
  DevModeHandle& record = FRecordOf[static_cast<std::size_t>(index)];
  if (deviceMode == 0) {
    DropRecord(index);
    BuildRecord(index);
  } else if (record != deviceMode) {
    DropRecord(index);
    record = deviceMode;
  }
}

TDevMode* SnapshotPrinter::LockDevMode(DevModeHandle deviceMode) {
  auto found = FRecords.find(deviceMode);
  return found == FRecords.end() ? nullptr : &found->second;
}

// Records stay where they are between accesses; there is nothing to release.
void SnapshotPrinter::UnlockDevMode(DevModeHandle) {}

void SnapshotPrinter::BuildRecord(int index) {
  const DevModeHandle handle = FNextHandle++;
  FRecords[handle] = FCapabilities->Defaults(FNames[index]);
  FRecordOf[static_cast<std::size_t>(index)] = handle;
}

void SnapshotPrinter::DropRecord(int index) {
  DevModeHandle& record = FRecordOf[static_cast<std::size_t>(index)];
  FRecords.erase(record);
  record = 0;
}

}  // namespace vorn
