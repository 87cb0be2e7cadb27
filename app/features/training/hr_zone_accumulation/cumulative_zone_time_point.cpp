/*
 * Builds a point's one-line text from its timestamp and its minutes, leaving the number's format
 * to the database helper realText.
 */
#include "features/training/hr_zone_accumulation/cumulative_zone_time_point.h"

#include "data/database/field_traits.h"

namespace tavrolo::hr_zone_accumulation {

QString CumulativeZoneTimePoint::toString() const
{
    return QStringLiteral("CumulativeZoneTimePoint(timestamp: ") + timestamp.toString()
           + QStringLiteral(", cumulativeMinutes: ") + database::realText(cumulativeMinutes) + u')';
}

} // namespace tavrolo::hr_zone_accumulation
