#pragma once

#include "common/date_time.h"
#include "features/integrations/garmin_export/internal/json_values.h"
#include "fit/health_files/timed_samples.h"

#include <map>
#include <string>

namespace tavrolo::garmin_export::internal {

/// Whole seconds from `origin` (taken in whole milliseconds), halves away from zero.
inline std::int64_t offsetSeconds(const common::DateTime &time, const common::DateTime &origin)
{
    const std::int64_t millis = time.millisecondsSinceEpoch() - origin.millisecondsSinceEpoch();
    return roundHalfAwayFromZero(static_cast<double>(millis) / 1000.0);
}

/// Samples by their offset, in numeric order; of two on one offset the later one stays.
template<typename V, typename Convert>
std::map<std::int64_t, Json> byOffset(const health_files::TimedSamples<V> &samples,
                                      const common::DateTime &origin,
                                      Convert convert)
{
    std::map<std::int64_t, Json> result;
    for (const auto &[time, value] : samples.entries())
        result[offsetSeconds(time, origin)] = convert(value);
    return result;
}

inline Json offsetObject(const std::map<std::int64_t, Json> &samples)
{
    Json result = Json::object();
    for (const auto &[offset, value] : samples)
        result[std::to_string(offset)] = value;
    return result;
}

} // namespace tavrolo::garmin_export::internal
