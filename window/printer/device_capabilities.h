// What a printer's driver can do: its papers and paper sources (bins) and the
// device mode it starts from. The printer chooser asks this instead of the
// driver; CUPS answers for real destinations, a fixed table in tests.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "window/printer/dev_mode.h"

namespace vorn {

struct PaperInfo {
  QString name;
  std::int16_t code = 0;    // a DMPAPER value
  std::int32_t width = 0;   // tenths of a millimetre
  std::int32_t length = 0;  // tenths of a millimetre
};

struct BinInfo {
  QString name;
  std::int16_t code = 0;  // a DMBIN value
};

class DeviceCapabilities {
 public:
  virtual ~DeviceCapabilities() = default;

  // The papers and bins of the named printer; empty when it reports none or
  // cannot be asked. deviceMode is the printer's current record, if any.
  virtual std::vector<PaperInfo> Papers(const QString& device, const TDevMode* deviceMode) = 0;
  virtual std::vector<BinInfo> Bins(const QString& device, const TDevMode* deviceMode) = 0;
  // A fresh record from the printer's own defaults.
  virtual TDevMode Defaults(const QString& device) = 0;
};

}  // namespace vorn
