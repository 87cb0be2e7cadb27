/*
 * Formats paces, elapsed times, clock times and distances as the short texts of session charts and
 * route lists. Instants arrive as epoch milliseconds in a double and are made whole before any
 * arithmetic, so differences and splits are done in integers. The start time is brought to the
 * same unit before it is subtracted.
 */
#include "screens/training/charts/session_chart_texts.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/kit_core/format_utils.h"

#include <cmath>
#include <cstdint>

namespace tavrolo::training_charts {

QString twoDigits(std::int64_t value)
{
    // Padding never cuts: 123 stays "123", and -5 already fills two places as "-5".
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

namespace {

// Whole milliseconds, rounded half away from zero; 0 for values that are not finite.
std::int64_t wholeMilliseconds(double ms)
{
    return std::isfinite(ms) ? std::llround(ms) : 0;
}

QString distanceText(std::optional<double> metres, int kmDecimals)
{
    if (!metres)
        return QStringLiteral("-");
    // The threshold reads the distance itself, so 999.6 m stays in metres.
    if (*metres >= 1000.0)
        return QString::number(*metres / 1000.0, 'f', kmDecimals) + QStringLiteral(" km");
    return QString::number(*metres, 'f', 0) + QStringLiteral(" m");
}

std::int64_t startMilliseconds(const common::DateTime &startTime)
{
    // Integer division drops the part below a millisecond.
    return startTime.microsecondsSinceEpoch() / 1000;
}

} // namespace

QString formatPace(double secondsPerUnit)
{
    // Settled first, as llround has no defined result for values that are not finite.
    if (!std::isfinite(secondsPerUnit)) {
        return std::isnan(secondsPerUnit) ? QStringLiteral("NaN") : QStringLiteral("Infinity");
    }
    const std::int64_t total = std::llround(secondsPerUnit);
    // Minutes are rounded down below zero too, which keeps the seconds within 0 to 59: a total of
    // -90 splits into -2 minutes and 30 seconds.
    const std::int64_t minutes = total >= 0 ? total / 60 : -((-total + 59) / 60);
    const std::int64_t seconds = total - minutes * 60;
    return QString::number(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString formatElapsedHms(double elapsedMs)
{
    // Rounds to milliseconds, then cuts to seconds: 1999.4 ms counts as 1 s, 1999.6 ms as 2 s.
    // Anything less than a second before zero becomes 0 and gets no minus sign.
    const std::int64_t totalSeconds = wholeMilliseconds(elapsedMs) / 1000;
    const bool negative = totalSeconds < 0;
    // The sign is taken off so that the remainders below are not negative. For -3909 s the
    // magnitude splits into 1, 5 and 9, giving "-01:05:09".
    const std::int64_t magnitude = negative ? -totalSeconds : totalSeconds;
    return (negative ? QStringLiteral("-") : QString()) + twoDigits(magnitude / 3600)
           + QLatin1Char(':') + twoDigits(magnitude / 60 % 60) + QLatin1Char(':')
           + twoDigits(magnitude % 60);
}

QString formatClockTime(double epochMs)
{
    const auto local =
        common::DateTime::fromMillisecondsSinceEpoch(wholeMilliseconds(epochMs), true).toLocal();
    return twoDigits(local.hour()) + QLatin1Char(':') + twoDigits(local.minute()) + QLatin1Char(':')
           + twoDigits(local.second());
}

QString elapsedTooltipTitle(double epochMs, const common::DateTime &startTime)
{
    // Subtracted as integers, and only the small difference goes back to a double.
    const double elapsed =
        static_cast<double>(wholeMilliseconds(epochMs) - startMilliseconds(startTime));
    return formatElapsedHms(elapsed) + QStringLiteral(" (") + formatClockTime(epochMs)
           + QLatin1Char(')');
}

QString elapsedAxisLabel(double epochMs, const common::DateTime &startTime, bool isMobile)
{
    // Cut to whole seconds, not rounded: 5.9 s after the start still reads as 5 s.
    const std::int64_t elapsedSeconds =
        (wholeMilliseconds(epochMs) - startMilliseconds(startTime)) / 1000;
    const QString text =
        chart_core::ChartAxisLabelAdapter::elapsedTimeText(static_cast<double>(elapsedSeconds));
    if (isMobile) {
        return text;
    }
    return text + QStringLiteral(" (") + formatClockTime(epochMs) + QLatin1Char(')');
}

QString formatWindowDuration(double durationMs)
{
    // prettyFormat is given microseconds, hence the factor of 1000. A duration that is not finite
    // counts as 0.
    return kit_core::prettyFormat(common::Microseconds(wholeMilliseconds(durationMs) * 1000));
}

QString formatMinutesSeconds(std::optional<std::int64_t> seconds)
{
    if (!seconds)
        return QStringLiteral("-");
    // A whole number passes the rounding in formatPace unchanged: 4503 splits into 75 minutes and
    // 3 seconds.
    return formatPace(static_cast<double>(*seconds));
}

QString formatPaceOrDash(std::optional<double> secondsPerKm)
{
    return secondsPerKm ? formatPace(*secondsPerKm) : QStringLiteral("-");
}

QString formatRouteDistance(std::optional<double> metres)
{
    return distanceText(metres, 1);
}

QString formatSectionDistance(std::optional<double> metres)
{
    return distanceText(metres, 2);
}

} // namespace tavrolo::training_charts
