// Every benchmark reads local time as the application does (see main.cpp).
#include "common/system_time_zone.h"

namespace {

const bool timeZonePinned = [] {
    tavrolo::common::pinSystemTimeZone();
    return true;
}();

} // namespace
