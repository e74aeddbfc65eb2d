// Papers, bins and default device modes of the print server's destinations,
// from the destinations' IPP attributes. Read once per destination and kept:
// a driver's capabilities do not change while the program runs.
#pragma once

#include <map>

#include "window/printer/device_capabilities.h"

namespace vorn {

class CupsDeviceCapabilities final : public DeviceCapabilities {
 public:
  std::vector<PaperInfo> Papers(const QString& device, const TDevMode* deviceMode) override;
  std::vector<BinInfo> Bins(const QString& device, const TDevMode* deviceMode) override;
  TDevMode Defaults(const QString& device) override;

  struct Device {
    std::vector<PaperInfo> papers;
    std::vector<BinInfo> bins;
    TDevMode defaults;
  };

 private:
  const Device& Read(const QString& device);

  std::map<QString, Device> FDevices;
};

}  // namespace vorn
