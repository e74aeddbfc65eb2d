// What the information label shows of the system.
#pragma once

#include <QString>

namespace vorn {

// The login name.
QString UserName();
// The system's configuration directory, where Windows kept its own.
QString WindowsDirectory();
QString CurrentDirectory();
// The host name.
QString ComputerName();
// The kernel's name as uname reports it.
QString PlatformName();

}  // namespace vorn
