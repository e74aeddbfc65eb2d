// A capability source with fixed papers, bins and device-mode defaults per
// printer, and a printer object over a fixed printer list that uses it, so
// the printer chooser can be tested without a print server.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fakes.h"
#include "window/printer/device_capabilities.h"
#include "window/printer/snapshot_printer.h"

namespace vorn::testing {

struct FixedDevice {
  std::vector<PaperInfo> papers;
  std::vector<BinInfo> bins;
  TDevMode defaults;
};

class FixedCapabilities final : public DeviceCapabilities {
 public:
  explicit FixedCapabilities(std::map<QString, FixedDevice> devices)
      : FDevices(std::move(devices)) {}

  std::vector<PaperInfo> Papers(const QString& device, const TDevMode*) override;
  std::vector<BinInfo> Bins(const QString& device, const TDevMode*) override;
  TDevMode Defaults(const QString& device) override;

 private:
  const FixedDevice& Device(const QString& device) const;
  std::map<QString, FixedDevice> FDevices;
};

// A printer list and the printer object on it, kept together.
struct FixedPrinters {
  FixedPrinterList list;
  std::unique_ptr<SnapshotPrinter> printer;

  FixedPrinters(std::vector<std::string> names, int defaultIndex,
                std::map<QString, FixedDevice> devices);
  FixedPrinters(const FixedPrinters&) = delete;
  FixedPrinters& operator=(const FixedPrinters&) = delete;

  // The device-mode record the printer object holds for the current printer.
  TDevMode CurrentDevMode();
};

}  // namespace vorn::testing
