#include "common/system_time_zone.h"

#include <QtGlobal>

#include <time.h>

namespace tavrolo::common {

void pinSystemTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The C library's own name for "the system's zone"; Qt reads it the same way.
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace tavrolo::common
