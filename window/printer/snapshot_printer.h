// The printer object over the engine's printer-list snapshot: the same
// names in the same order, so an index here is the index the engine prints
// to. Device-mode records are kept per printer and built from the printer's
// capability source.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/job/printer_list.h"
#include "window/printer/device_capabilities.h"
#include "window/printer/printer_object.h"

namespace vorn {

class SnapshotPrinter final : public PrinterObject {
 public:
  // reread, where given, makes list read the printers again (the
  // RereadablePrinterList's Reread); without it Reread keeps the snapshot.
  SnapshotPrinter(const PrinterList& list, std::unique_ptr<DeviceCapabilities> capabilities,
                  std::function<void()> reread = nullptr);

  QStringList Printers() const override { return FNames; }
  int PrinterIndex() override;
  void SetPrinterIndex(int index) override;
  PrinterReport GetPrinter() override;
  void SetPrinter(const QString& device, DevModeHandle deviceMode) override;
  TDevMode* LockDevMode(DevModeHandle deviceMode) override;
  void UnlockDevMode(DevModeHandle deviceMode) override;
  DeviceCapabilities& Capabilities() override { return *FCapabilities; }
  void Reread() override;

 private:
  void ReadNames();
  void BuildRecord(int index);
  void DropRecord(int index);

  const PrinterList& FList;
  std::unique_ptr<DeviceCapabilities> FCapabilities;
  std::function<void()> FReread;
  QStringList FNames;
  int FIndex = -1;                       // -1: none chosen yet
  std::vector<DevModeHandle> FRecordOf;  // per printer; 0: none
  std::map<DevModeHandle, TDevMode> FRecords;
  DevModeHandle FNextHandle = 1;
};

}  // namespace vorn
