#pragma once

namespace tavrolo::common {

/// While TZ is unset, the C library checks /etc/localtime again at every local-time conversion,
/// under a lock all threads share: dates read on the worker pool then wait for each other.
/// Naming the file in TZ makes it read once. A time zone already given in TZ is kept; a change
/// of the system's zone is seen at the next start. Call first thing in main, before any thread.
void pinSystemTimeZone();

} // namespace tavrolo::common
