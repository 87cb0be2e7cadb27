#pragma once

#include "core/metric_query/metric_value.h"
#include "features/sleep/sleep.h"

namespace tavrolo::sleep {

/// A night from one row of a sleep metric query. The provider is the row's
/// "<provider>.sleep.integration" text, else told by keys starting with "oura.", "polar." or
/// "garmin.", else the row's "integration" ("unknown" without one); keys are read under
/// "<provider>.sleep." when the row has provider keys, else under "sleep.". The hypnogram comes
/// from the provider's phase text ("sleep_phase"). Throws SleepFormatError for a value of the
/// wrong kind (an "integration" that is not a text, a number that is not one, sample maps with
/// keys that are no date-times or values of the wrong kind).
[[nodiscard]] Sleep sleepFromMap(const metric_query::Row &row);

} // namespace tavrolo::sleep
