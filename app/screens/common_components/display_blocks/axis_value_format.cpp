/*
 * Turns a chart axis number into text chosen by the name of its variable. The name is reduced to a
 * lookup key, the key selects a rule, and the rule's form picks the formatter. Formatters return
 * nothing for numbers they can't express, and the caller then falls back to the general text form.
 * Variables without a rule get plain decimals.
 */
#include "screens/common_components/display_blocks/axis_value_format.h"

#include "common/sample_utils.h"
#include "core/metric_query/metric_value.h"
#include "ui_kit/kit_core/format_utils.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

namespace tavrolo::display_blocks {
namespace {

// How a number is read and written. The unit is part of the form, so the same quantity in hours,
// minutes or seconds needs separate entries.
enum class AxisForm {
    Distance,
    SleepDuration,
    EpochTimeOfDay,
    HoursFromMidnight,
    MinutesFromMidnight,
    SecondsFromMidnight,
    Duration,
    HoursMinutesOfSeconds,
    HoursMinutesOfMinutes,
    Speed,
};

// Ties one form to the lookup keys that use it.
struct AxisRule
{
    AxisForm form;
    std::set<QString> keys;
};

std::set<QString> durationKeys()
{
    std::set<QString> keys{"duration",
                           "awake_duration",
                           "deep_sleep_duration",
                           "light_sleep_duration",
                           "rem_sleep_duration",
                           "medium_activity_time",
                           "high_activity_time",
                           "low_activity_time",
                           "sedentary_time",
                           "non_wear_time",
                           "training.duration"};
    // Zones count from 1 and include the last: a count of 5 for "pace_zone_" adds "pace_zone_1" to
    // "pace_zone_5".
    const auto addZones = [&keys](const char *prefix, int count) {
        for (int zone = 1; zone <= count; ++zone)
            keys.insert(QString::fromLatin1(prefix) + QString::number(zone));
    };
    addZones("hr_zone_", 8);
    addZones("pace_zone_", 5);
    addZones("power_zone_", 7);
    return keys;
}

const std::vector<AxisRule> &axisRules()
{
    // Built on first use and then shared. No key stands under two forms, so the order of the rules
    // does not matter; a key added twice would follow the earlier rule. Dotted keys match
    // variables that the lookup leaves whole.
    static const std::vector<AxisRule> rules{
        {AxisForm::Distance, {"distance", "training.total_distance"}},
        {AxisForm::SleepDuration, {"sleep.duration"}},
        {AxisForm::EpochTimeOfDay,
         {"sleep.start_time", "sleep.end_time", "start_time", "end_time"}},
        {AxisForm::HoursFromMidnight,
         {"start_time_from_midnight_hours", "end_time_from_midnight_hours"}},
        {AxisForm::MinutesFromMidnight,
         {"start_time_from_midnight_minutes", "end_time_from_midnight_minutes"}},
        {AxisForm::SecondsFromMidnight,
         {"start_time_from_midnight_seconds", "end_time_from_midnight_seconds"}},
        {AxisForm::Duration, durationKeys()},
        {AxisForm::HoursMinutesOfSeconds, {"recovery_high", "latency"}},
        {AxisForm::HoursMinutesOfMinutes, {"stress_high"}},
        {AxisForm::Speed, {"speed_avg", "speed_average", "speed_max"}},
    };
    return rules;
}

/// The value truncated to a whole number; nothing when it has none in 64 bits.
std::optional<std::int64_t> wholeNumber(double value)
{
    // Just below the 64-bit maximum of about 9.22e18, because casting a double outside the range
    // is undefined. NaN and infinities are turned away by the same test.
    constexpr double limit = 9.2e18;
    if (!std::isfinite(value) || std::abs(value) >= limit)
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

QString fixed(double value, int decimals)
{
    // Named here so that the text for these values does not depend on Qt's own spelling.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(value, 'f', decimals);
}

QString plainNumber(double value)
{
    // Small values get more decimals so they don't all read as zero: 0.05 gives "0.0500", 1.5
    // gives "1.50" and exact zero "0.00".
    return fixed(value, value != 0 && std::abs(value) < 0.1 ? 4 : 2);
}

/// "HH:mm" of a wall-clock offset from midnight; a whole day or more wraps round the clock, so a
/// day with a clock change reads the same as any other.
QString wallClockText(std::int64_t minutesFromMidnight)
{
    constexpr std::int64_t minutesPerDay = 24 * 60;
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -90 becomes 1350, "22:30", and 1500 becomes 60, "01:00".
    const std::int64_t minutes =
        ((minutesFromMidnight % minutesPerDay) + minutesPerDay) % minutesPerDay;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> timeOfDayFromHours(double hours)
{
    const auto whole = wholeNumber(hours);
    // Much tighter than the 64-bit limit, so that multiplying by 60 below can't overflow.
    if (!whole || std::abs(*whole) > std::int64_t{1} << 40)
        return std::nullopt;
    const double fraction = hours - std::floor(hours);
    // For 7.5 this is 420 plus 30, "07:30". Rounding can yield a full 60 minutes, as with 23.999,
    // and the sum of 1440 then wraps to "00:00".
    return wallClockText(*whole * 60 + static_cast<std::int64_t>(std::round(fraction * 60)));
}

std::optional<QString> timeOfDayFromMinutes(double minutes)
{
    const auto whole = wholeNumber(minutes);
    if (!whole)
        return std::nullopt;
    // Part minutes are cut off, not rounded: 450.9 reads "07:30".
    return wallClockText(*whole);
}

std::optional<QString> timeOfDayFromSeconds(double seconds)
{
    const auto whole = wholeNumber(seconds);
    if (!whole)
        return std::nullopt;
    // Rounds down on both sides of midnight, where plain division would round negatives towards
    // zero: -30 seconds becomes minute -1, "23:59", and 90 becomes minute 1.
    const std::int64_t minutes = *whole >= 0 ? *whole / 60 : -((-*whole + 59) / 60);
    return wallClockText(minutes);
}

std::optional<QString> epochTimeOfDay(double milliseconds)
{
    const auto whole = wholeNumber(milliseconds);
    if (!whole)
        return std::nullopt;
    // Unlike the offsets from midnight, this is a real instant in milliseconds, so its text
    // depends on the machine's time zone.
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(*whole);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toLocalTime().toString(QStringLiteral("HH:mm"));
}

std::optional<QString> hoursAndMinutes(double value, int unitsPerMinute)
{
    const auto whole = wholeNumber(value);
    if (!whole)
        return std::nullopt;
    // Integer division drops the rest. With 60 units per minute 5400 gives 90 minutes, "1h 30m";
    // with 1 the value already counts minutes.
    const std::int64_t minutes = *whole / unitsPerMinute;
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

std::optional<QString> durationText(double seconds)
{
    const auto whole = wholeNumber(seconds);
    // Durations beyond this bound are left to the caller's fallback text.
    if (!whole || std::abs(*whole) > std::int64_t{1} << 42)
        return std::nullopt;
    return kit_core::printDuration(std::chrono::seconds(*whole));
}

std::optional<QString> formatByRule(AxisForm form, double value)
{
    // There is no default label, so a compiler that checks enum switches can point out a form
    // added without a case.
    switch (form) {
    case AxisForm::Distance:
        return fixed(value, 2);
    case AxisForm::SleepDuration:
        return common::sleepDurationInReadableFormat(value);
    case AxisForm::EpochTimeOfDay:
        return epochTimeOfDay(value);
    case AxisForm::HoursFromMidnight:
        return timeOfDayFromHours(value);
    case AxisForm::MinutesFromMidnight:
        return timeOfDayFromMinutes(value);
    case AxisForm::SecondsFromMidnight:
        return timeOfDayFromSeconds(value);
    case AxisForm::Duration:
        return durationText(value);
    case AxisForm::HoursMinutesOfSeconds:
        return hoursAndMinutes(value, 60);
    case AxisForm::HoursMinutesOfMinutes:
        return hoursAndMinutes(value, 1);
    case AxisForm::Speed:
        // Metres per second to kilometres per hour: 2.5 gives "9.00 km/h".
        return fixed(value * 3.6, 2) + QStringLiteral(" km/h");
    }
    return std::nullopt;
}

} // namespace

// Picks the third part of names with three parts, of four when they end in one of the listed
// aggregates, and of five when they end in ".average". So "a.b.latency.max" gives "latency". Other
// names are returned whole, which lets two-part names such as "sleep.duration" match their dotted
// keys.
QString axisValueLookupKey(const QString &variable)
{
    const QStringList parts = variable.split(QLatin1Char('.'));
    const auto endsWithAny = [&variable](std::initializer_list<const char *> endings) {
        for (const char *ending : endings)
            if (variable.endsWith(QLatin1String(ending)))
                return true;
        return false;
    };
    if (parts.size() == 3)
        return parts[2];
    if (parts.size() == 4 && endsWithAny({".average", ".sum", ".max", ".min"}))
        return parts[2];
    if (parts.size() == 5 && endsWithAny({".average"}))
        return parts[2];
    return variable;
}

QString formatAxisValueForVariable(const QString &variable, double value)
{
    const QString key = axisValueLookupKey(variable);
    for (const AxisRule &rule : axisRules()) {
        // An empty result means the rule matched but the number did not fit its form, for example
        // NaN as a time of day. The search ends there and does not go on to the plain decimals.
        if (rule.keys.contains(key))
            return formatByRule(rule.form, value).value_or(metric_query::realTextForm(value));
    }
    return plainNumber(value);
}

} // namespace tavrolo::display_blocks
