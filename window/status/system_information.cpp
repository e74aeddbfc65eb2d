#include "window/status/system_information.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QDir>
#include <QSysInfo>
#include <array>

namespace vorn {

// The session's login name; without a controlling terminal, the user's.
QString UserName() {
  std::array<char, 256> name{};
  if (getlogin_r(name.data(), name.size()) == 0) return QString::fromLocal8Bit(name.data());
  if (const passwd* user = getpwuid(geteuid())) return QString::fromLocal8Bit(user->pw_name);
  return {};
}

QString WindowsDirectory() { return QStringLiteral("/etc"); }

QString CurrentDirectory() { return QDir::toNativeSeparators(QDir::currentPath()); }

QString ComputerName() { return QSysInfo::machineHostName(); }

QString PlatformName() {
  utsname system{};
  if (uname(&system) != 0) return {};
  return QString::fromLocal8Bit(system.sysname);
}

}  // namespace vorn
