// The program's printer object: the installed printers, the current one,
// and the device-mode record it holds for a printer. The printer chooser
// works through this and nothing else.
//
// Operations that need a current printer raise the printer list's EPrinter
// error when there is none (no printers, no default, no print server).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "window/printer/dev_mode.h"

namespace vorn {

class DeviceCapabilities;

// Names a device-mode record the printer object holds; 0 names none.
using DevModeHandle = std::uint32_t;

struct PrinterReport {
  QString device;                // the current printer's name
  DevModeHandle deviceMode = 0;  // its record; 0 when it holds none yet
};

class PrinterObject {
 public:
  virtual ~PrinterObject() = default;

  // The installed printers' names; an index into it is the engine's index.
  virtual QStringList Printers() const = 0;
  // The current index; reading it makes the default printer current when
  // none has been chosen yet.
  virtual int PrinterIndex() = 0;
  // Makes a printer current; -1 makes the default printer current.
  virtual void SetPrinterIndex(int index) = 0;
  // The current printer and the handle of the record it holds.
  virtual PrinterReport GetPrinter() = 0;
  // Selects the named printer. A handle other than 0 is adopted as its
  // record; 0 drops its record and builds a fresh one from its defaults.
  virtual void SetPrinter(const QString& device, DevModeHandle deviceMode) = 0;
  // Access to a record: nullptr for a handle that names none.
  virtual TDevMode* LockDevMode(DevModeHandle deviceMode) = 0;
  virtual void UnlockDevMode(DevModeHandle deviceMode) = 0;
  // Where the printers' papers and bins come from.
  virtual DeviceCapabilities& Capabilities() = 0;
  // Reads the installed printers again, where the object can; the current
  // printer stays current, with its record, while it is still installed,
  // and the default printer stands in for one that is gone.
  virtual void Reread() {}
};

}  // namespace vorn
