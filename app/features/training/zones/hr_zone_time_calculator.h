#pragma once

#include "common/date_time.h"
#include "features/settings/athlete_settings.h"
#include "features/training/model/time_series.h"

#include <map>
#include <span>
#include <vector>

namespace tavrolo::zones {

struct CumulativeZoneTimePoint
{
    common::DateTime timestamp;
    /// Minutes spent in the zone up to `timestamp`.
    double minutes = 0.0;

    bool operator==(const CumulativeZoneTimePoint &) const = default;
};

/// The cumulative zone chart's model.
struct CumulativeZoneTimeData
{
    /// Zone index (from 0) → its points; every zone has the same number of points.
    std::map<int, std::vector<CumulativeZoneTimePoint>> points;
    common::DateTime startTime;
    std::vector<settings::HeartRateZone> zones;
};

/// Cumulative time in each heart-rate zone of one session, as chart points.
class HRZoneTimeCalculator final
{
public:
    /// Points come at the first sample, then whenever 30 s have passed since the last point,
    /// and at the last sample. Without samples or zones: no points and `fallbackStart`.
    [[nodiscard]] static CumulativeZoneTimeData
    accumulate(const training::IntSeries &heartRates,
               std::span<const settings::HeartRateZone> zones,
               const common::DateTime &fallbackStart);
};

} // namespace tavrolo::zones
