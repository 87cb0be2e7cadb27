/*
 * Prints a duration in its shortest clock form, leaving out hours, then minutes, while they are
 * zero.
 */
#include "screens/training/charts/compact_zone_duration.h"

#include <chrono>

namespace tavrolo::training_charts {

namespace {

QString twoDigitZoneField(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString compactZoneDuration(common::Microseconds duration)
{
    // Fractions are cut before the split: 59.9 s prints "59s", and 3907 s splits into 1, 5 and 7
    // and prints "1:05:07".
    const std::int64_t total = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = (total % 3600) / 60;
    const std::int64_t seconds = total % 60;
    if (hours >= 1) {
        return QString::number(hours) + u':' + twoDigitZoneField(minutes) + u':'
               + twoDigitZoneField(seconds);
    }
    if (minutes >= 1) {
        return QString::number(minutes) + u':' + twoDigitZoneField(seconds);
    }
    return QString::number(seconds) + u's';
}

} // namespace tavrolo::training_charts
