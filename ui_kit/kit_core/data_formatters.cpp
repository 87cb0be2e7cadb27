/*
 * Turns durations and distances into short display text. Three of the duration functions split the
 * value through internal::durationFields and put the sign before the text of the magnitude;
 * formatDuration shows the seconds alone for short values and hands longer ones to
 * formatDurationInMinutes. formatDurationWholeHours works on the raw microseconds instead, because
 * it rounds to the minute where the others drop the seconds.
 */
#include "ui_kit/kit_core/data_formatters.h"

#include "ui_kit/kit_core/internal/number_text.h"

#include <cstdint>

namespace tavrolo::kit_core {

QString formatDurationInMinutes(common::Microseconds duration)
{
    const internal::DurationFields fields = internal::durationFields(duration);
    const QString sign = fields.negative ? QStringLiteral("-") : QString();
    if (fields.hours > 0)
        return sign + QString::number(fields.hours) + QStringLiteral("h ")
               + QString::number(fields.minutes) + u'm';
    return sign + QString::number(fields.minutes) + u'm';
}

QString formatDurationWithSeconds(common::Microseconds duration, bool padded)
{
    const internal::DurationFields fields = internal::durationFields(duration);
    const auto field = [padded](std::uint64_t value, bool first) -> QString {
        const QString text = QString::number(value);
        return padded && !first ? text.rightJustified(2, QLatin1Char('0')) : text;
    };
    QString text = fields.negative ? QStringLiteral("-") : QString();
    const bool hours = fields.hours > 0;
    if (hours)
        text += QString::number(fields.hours) + QStringLiteral("h ");
    // Minutes count as the first field only without hours, so with padding 5 minutes read "5m"
    // alone but "05m" after "3h".
    text +=
        field(fields.minutes, !hours) + QStringLiteral("m ") + field(fields.seconds, false) + u's';
    return text;
}

QString formatDuration(common::Microseconds duration)
{
    const internal::DurationFields fields = internal::durationFields(duration);
    // Under a minute the seconds show; from a minute on, as formatDurationInMinutes.
    if (fields.hours > 0 || fields.minutes > 0)
        return formatDurationInMinutes(duration);
    return (fields.negative ? QStringLiteral("-") : QString()) + QString::number(fields.seconds)
           + u's';
}

QString formatDurationWholeHours(common::Microseconds duration)
{
    const bool negative = duration.count() < 0;
    const std::int64_t magnitude = negative ? -duration.count() : duration.count();
    constexpr std::int64_t minute = 60'000'000;
    // Half a minute is added before the division, and hours are split off only afterwards. So 59
    // min 30 s becomes 60 minutes and reads "1h ", never "60m".
    const std::int64_t minutes = (magnitude + minute / 2) / minute;
    // The sign depends on the rounded minutes: minus 20 seconds rounds to 0 and reads "0m", not
    // "-0m".
    const QString sign = negative && minutes > 0 ? QStringLiteral("-") : QString();
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    if (hours == 0)
        return sign + QString::number(rest) + u'm';
    QString text = sign + QString::number(hours) + QStringLiteral("h ");
    if (rest > 0)
        text += QString::number(rest) + u'm';
    return text;
}

QString formatDistance(double metres)
{
    if (metres >= 1000.0)
        return internal::fixedDecimals(metres / 1000.0, 1) + QStringLiteral(" km");
    return internal::roundedWhole(metres) + QStringLiteral(" m");
}

} // namespace tavrolo::kit_core
