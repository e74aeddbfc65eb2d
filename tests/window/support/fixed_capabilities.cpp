#include "tests/window/support/fixed_capabilities.h"

namespace vorn::testing {

const FixedDevice& FixedCapabilities::Device(const QString& device) const {
  static const FixedDevice kUnknown;
  const auto found = FDevices.find(device);
  return found == FDevices.end() ? kUnknown : found->second;
}

std::vector<PaperInfo> FixedCapabilities::Papers(const QString& device, const TDevMode*) {
  return Device(device).papers;
}

std::vector<BinInfo> FixedCapabilities::Bins(const QString& device, const TDevMode*) {
  return Device(device).bins;
}

TDevMode FixedCapabilities::Defaults(const QString& device) { return Device(device).defaults; }

FixedPrinters::FixedPrinters(std::vector<std::string> names, int defaultIndex,
                             std::map<QString, FixedDevice> devices)
    : list(std::move(names), defaultIndex),
      printer(std::make_unique<SnapshotPrinter>(
          list, std::make_unique<FixedCapabilities>(std::move(devices)))) {}

TDevMode FixedPrinters::CurrentDevMode() {
  const TDevMode* mode = printer->LockDevMode(printer->GetPrinter().deviceMode);
  TDevMode copy = mode != nullptr ? *mode : TDevMode{};
  printer->UnlockDevMode(printer->GetPrinter().deviceMode);
  return copy;
}

}  // namespace vorn::testing
