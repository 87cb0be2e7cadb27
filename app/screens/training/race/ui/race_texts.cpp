/*
 * Turns race times, dates, distances and ranks into display text and keeps no state. Times are cut
 * to whole seconds before they are split with integer arithmetic, and a title falls back to the
 * distance text when the result has no name.
 */
#include "screens/training/race/ui/race_texts.h"

#include "l10n/l10n.h"

#include <chrono>
#include <cmath>

namespace tavrolo::race {
namespace {

using l10n::L10n;

QString twoDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

std::int64_t wholeSeconds(common::Microseconds time)
{
    // The cast truncates toward zero: 59.9 s gives 59 and -65.9 s gives -65.
    return std::chrono::duration_cast<std::chrono::seconds>(time).count();
}

} // namespace

QString formatRaceTime(common::Microseconds time)
{
    const std::int64_t total = wholeSeconds(time);
    const std::int64_t hours = total / 3600;
    // For 3,725 s this is 3725 % 3600 / 60 = 125 / 60 = 2, which with 1 h and 5 s gives "1:02:05".
    const std::int64_t minutes = total % 3600 / 60;
    const std::int64_t seconds = total % 60;
    if (hours == 0)
        return QString::number(minutes) + u':' + twoDigits(seconds);
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds);
}

QString formatRaceDelta(common::Microseconds difference)
{
    const bool faster = difference < common::Microseconds::zero();
    const std::int64_t total = std::abs(wholeSeconds(difference));
    return (faster ? QStringLiteral("\u2212") : QStringLiteral("+")) + QString::number(total / 60)
           + u':' + twoDigits(total % 60) + L10n::pick(u" vs est", u" vs enn");
}

QString formatRaceDate(const common::DateTime &date)
{
    return date.toLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString formatRaceDistance(double meters)
{
    // The unit is chosen before rounding, so 999.6 m reads "1000 m".
    if (meters >= 1000.0)
        return QString::number(meters / 1000.0, 'f', 2) + QStringLiteral(" km");
    return QString::number(std::llround(meters)) + QStringLiteral(" m");
}

QString raceTitle(const RaceResult &result)
{
    // A name that is set but empty counts as no name.
    if (result.name && !result.name->isEmpty())
        return *result.name;
    return formatRaceDistance(result.distanceMeters);
}

QString racePlaceLine(const RaceResult &result)
{
    if (!result.overallRank)
        return {};
    QString line = L10n::pick(u"Place ", u"Sija ") + QString::number(*result.overallRank);
    if (result.fieldSize)
        line += QStringLiteral(" / ") + QString::number(*result.fieldSize);
    return line;
}

} // namespace tavrolo::race
