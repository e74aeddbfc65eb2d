// The printer object over the engine's printer-list snapshot: the same
// names in the same order, so an index here is the index the engine prints
// to. Device-mode records are kept per printer and built from the printer's
// capability source.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/job/printer_list.h"
#include "window/printer/device_capabilities.h"
#include "window/printer/printer_object.h"

namespace vorn {

class SnapshotPrinter final : public PrinterObject {
 public:
  SnapshotPrinter(const PrinterList& list, std::unique_ptr<DeviceCapabilities> capabilities);

  QStringList Printers() const override { return FNames; }
  int PrinterIndex() override;
  void SetPrinterIndex(int index) override;
  PrinterReport GetPrinter() override;
  void SetPrinter(const QString& device, DevModeHandle deviceMode) override;
  TDevMode* LockDevMode(DevModeHandle deviceMode) override;
  void UnlockDevMode(DevModeHandle deviceMode) override;
  DeviceCapabilities& Capabilities() override { return *FCapabilities; }

 private:
  void BuildRecord(int index);
  void DropRecord(int index);

  const PrinterList& FList;
  std::unique_ptr<DeviceCapabilities> FCapabilities;
  QStringList FNames;
  int FIndex = -1;                       // -1: none chosen yet
  std::vector<DevModeHandle> FRecordOf;  // per printer; 0: none
  std::map<DevModeHandle, TDevMode> FRecords;
  DevModeHandle FNextHandle = 1;
};

}  // namespace vorn
