// The window program's two date texts, with the locale's weekday and month
// names and a lower-case am/pm.
#pragma once

#include <QString>
#include <ctime>

namespace vorn {

// The date-time label: " Thursday June 19, 2003 10:22 pm ".
QString DateTimeLabelText(const std::tm& when);

// The build time: "Thursday, June 19, 2003 at 10:22 pm".
QString BuildTimeText(const std::tm& when);

}  // namespace vorn
