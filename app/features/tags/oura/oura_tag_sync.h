#pragma once

#include "common/date_time.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::tags {

/// Brings the Oura tags of the local days from `start` to `end` in through the backend's Oura
/// proxy: a catalogue tag for each new tag type and a day assignment (integration "oura") for
/// each Oura tag not yet stored. A failed fetch is logged and stores nothing; an Oura tag
/// without start time or day, and a failed write, end the call with an error after the tags
/// before it were stored. Uses the registered backend HTTP client and tag services.
QCoro::Task<void> syncOuraTagsForRange(common::DateTime start, common::DateTime end);
QCoro::Task<void> syncOuraTagsForRange(runtime::ServiceRegistry &registry,
                                       common::DateTime start,
                                       common::DateTime end);

} // namespace tavrolo::tags
