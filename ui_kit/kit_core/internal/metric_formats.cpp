/*
 * Turns a dotted metric variable key into a display format in two steps: metricNameOfKey cuts the
 * metric name out of the key, then formatOfMetric looks that name up in a sorted constant table.
 * The name is a view into the caller's characters, so nothing is copied and the key must outlive
 * it. Neither step reports failure: a key of another shape passes through whole, and a name
 * missing from the table gets Plain.
 */
#include "ui_kit/kit_core/internal/metric_formats.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavrolo::kit_core::internal {

namespace {

struct NamedFormat
{
    // Matched exactly and case-sensitively against the name taken from a key.
    std::u16string_view name;
    MetricFormat format;
};

using F = MetricFormat;

// Sorted by name for the binary search below.
constexpr std::array<NamedFormat, 39> metricFormats{{
    {u"awake_duration", F::DurationOfSeconds},
    {u"deep_sleep_duration", F::DurationOfSeconds},
    {u"distance", F::Distance},
    {u"duration", F::DurationOfSeconds},
    {u"end_time", F::TimeOfDay},
    {u"end_time_from_midnight_hours", F::HoursAfterMidnight},
    {u"end_time_from_midnight_minutes", F::MinutesAfterMidnight},
    {u"end_time_from_midnight_seconds", F::SecondsAfterMidnight},
    {u"high_activity_time", F::DurationOfSeconds},
    {u"hr_zone_1", F::DurationOfSeconds},
    {u"hr_zone_2", F::DurationOfSeconds},
    {u"hr_zone_3", F::DurationOfSeconds},
    {u"hr_zone_4", F::DurationOfSeconds},
    {u"hr_zone_5", F::DurationOfSeconds},
    {u"hr_zone_6", F::DurationOfSeconds},
    {u"hr_zone_7", F::DurationOfSeconds},
    {u"hr_zone_8", F::DurationOfSeconds},
    {u"latency", F::HoursAndMinutesOfSeconds},
    {u"light_sleep_duration", F::DurationOfSeconds},
    {u"low_activity_time", F::DurationOfSeconds},
    {u"medium_activity_time", F::DurationOfSeconds},
    {u"non_wear_time", F::DurationOfSeconds},
    {u"pace_zone_1", F::DurationOfSeconds},
    {u"pace_zone_2", F::DurationOfSeconds},
    {u"pace_zone_3", F::DurationOfSeconds},
    {u"pace_zone_4", F::DurationOfSeconds},
    {u"pace_zone_5", F::DurationOfSeconds},
    {u"recovery_high", F::HoursAndMinutesOfSeconds},
    {u"rem_sleep_duration", F::DurationOfSeconds},
    {u"sedentary_time", F::DurationOfSeconds},
    {u"speed_average", F::Speed},
    {u"speed_avg", F::Speed},
    {u"speed_max", F::Speed},
    {u"start_time", F::TimeOfDay},
    {u"start_time_from_midnight_hours", F::HoursAfterMidnight},
    {u"start_time_from_midnight_minutes", F::MinutesAfterMidnight},
    {u"start_time_from_midnight_seconds", F::SecondsAfterMidnight},
    {u"stress_high", F::HoursAndMinutesOfMinutes},
    {u"total_distance", F::Distance},
}};

// The binary search gives wrong answers on unsorted data, so a row inserted out of order stops the
// build here.
static_assert(std::ranges::is_sorted(metricFormats, {}, &NamedFormat::name));

// ".average" has to stay first: the five-part case tests just the first entry of this array.
constexpr std::array<std::u16string_view, 4> aggregateSuffixes{
    u".average", u".sum", u".max", u".min"};

// Tests the first suffixCount entries of aggregateSuffixes; the count must not exceed the array's
// size.
bool endsWithAggregate(QStringView key, std::size_t suffixCount)
{
    return std::any_of(aggregateSuffixes.begin(),
                       aggregateSuffixes.begin() + static_cast<std::ptrdiff_t>(suffixCount),
                       [key](std::u16string_view suffix) {
                           return key.endsWith(QStringView(suffix.data(), suffix.size()));
                       });
}

} // namespace

QStringView metricNameOfKey(QStringView key)
{
    // The positions of the first five dots; a sixth only tells that there are more parts.
    std::array<qsizetype, 5> dots{};
    std::size_t dotCount = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] != u'.')
            continue;
        if (dotCount == dots.size())
            return key;
        dots[dotCount++] = i;
    }
    // Needs an index of at least 1, since it starts after the dot before that part. In
    // "training.hr_average" the dot is at 8, so part(1) takes the ten characters from 9 to the
    // end.
    const auto part = [&](std::size_t index) {
        const qsizetype start = dots[index - 1] + 1;
        const qsizetype end = index < dotCount ? dots[index] : key.size();
        return key.mid(start, end - start);
    };
    switch (dotCount + 1) {
    case 2:
        return part(1);
    case 3:
        return part(2);
    case 4:
        // "a.b.distance.sum" gives "distance", while "a.b.distance.other" stays whole and later
        // formats as Plain, as no table name holds a dot.
        return endsWithAggregate(key, aggregateSuffixes.size()) ? part(2) : key;
    case 5:
        return endsWithAggregate(key, 1) ? part(2) : key;
    default:
        return key;
    }
}

MetricFormat formatOfMetric(QStringView metricName)
{
    const std::u16string_view name(metricName.utf16(), static_cast<std::size_t>(metricName.size()));
    // The search yields the first name not less than the one sought, so equality is still to be
    // checked: "hr_zone_9" lands on "latency" and must end as Plain.
    const auto found = std::ranges::lower_bound(metricFormats, name, {}, &NamedFormat::name);
    if (found == metricFormats.end() || found->name != name)
        return MetricFormat::Plain;
    return found->format;
}

} // namespace tavrolo::kit_core::internal
