/*
 * Turns durations and distances into short display text, taking a duration's parts and sign from
 * internal::durationFields and testing units from the largest down, so that the first one above
 * zero decides the form.
 */
#include "tavrolo_ui_library/kit_core/data_formatters.h"

#include "tavrolo_ui_library/kit_core/internal/number_text.h"

namespace tavrolo::kit_core {

QString formatDuration(common::Microseconds duration)
{
    const internal::DurationFields fields = internal::durationFields(duration);
    const QString sign = fields.negative ? QStringLiteral("-") : QString();
    if (fields.hours > 0)
        return sign + QString::number(fields.hours) + QStringLiteral("h ")
               + QString::number(fields.minutes) + u'm';
    if (fields.minutes > 0)
        return sign + QString::number(fields.minutes) + u'm';
    // Only durations without a whole hour or minute get here, zero included.
    return sign + QString::number(fields.seconds) + u's';
}

// Has no seconds form: fields of 0 hours, 0 minutes and 45 seconds give "0m" here but "45s" in
// formatDuration.
QString formatDurationInMinutes(common::Microseconds duration)
{
    const internal::DurationFields fields = internal::durationFields(duration);
    const QString sign = fields.negative ? QStringLiteral("-") : QString();
    if (fields.hours > 0)
        return sign + QString::number(fields.hours) + QStringLiteral("h ")
               + QString::number(fields.minutes) + u'm';
    return sign + QString::number(fields.minutes) + u'm';
}

QString formatDistance(double metres)
{
    // The limit belongs to the kilometre form: 1000 gives "1.0 km" and 1500 gives "1.5 km".
    // Negative values stay in metres whatever their size.
    if (metres >= 1000.0)
        return internal::fixedDecimals(metres / 1000.0, 1) + QStringLiteral(" km");
    return internal::roundedWhole(metres) + QStringLiteral(" m");
}

} // namespace tavrolo::kit_core
