#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::hr_zone_accumulation {

/// One point of the cumulative zone-time chart: minutes in the zone from the session start
/// up to `timestamp`.
struct CumulativeZoneTimePoint
{
    common::DateTime timestamp;
    double cumulativeMinutes = 0.0;

    [[nodiscard]] QString toString() const;

    bool operator==(const CumulativeZoneTimePoint &) const = default;
};

} // namespace tavrolo::hr_zone_accumulation
