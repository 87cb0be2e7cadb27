/*
 * Checks how metric values, durations, distances and field names become text. Most tests are
 * tables of input and expected text, run through expectFormats or the shared expectTexts helper.
 * For keyed values the key picks the format and the unit of the input, and the type held by the
 * value matters as well: a real, a whole number, text or a missing value under one key can read
 * differently. What a format cannot handle, such as text or infinity, is shown as it is and not
 * rejected.
 */
#include "ui_kit/kit_core/format_utils.h"

#include "text_cases.h"
#include "ui_kit/kit_core/data_formatters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace tavrolo::kit_core {
namespace {

using common::DateTime;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct FormatCase
{
    const char *key;
    // The type held counts, not only the number: 7 as a whole number shows as "7", while a real
    // with no format of its own gets two decimals.
    VariableValue value;
    const char *expected;
    // Has a default, so only the imperial rows need to name it.
    bool imperial = false;
};

// Goes through the local zone, so a time of day built here reads back the same whatever zone the
// machine is in.
std::int64_t localMillis(int year, int month, int day, int hour, int minute)
{
    return DateTime::local(year, month, day, hour, minute).millisecondsSinceEpoch();
}

void expectFormats(const std::vector<FormatCase> &cases)
{
    for (const FormatCase &c : cases) {
        // Names the row in a failure, which the shared EXPECT line could not do by itself.
        SCOPED_TRACE(::testing::Message() << c.key << " → " << c.expected);
        EXPECT_EQ(attemptToFormatVariableData(
                      QString::fromLatin1(c.key), c.value, {.useImperialUnits = c.imperial}),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FormatUtilsTest, DistancesAndSpeedsInMetricOrImperialUnits)
{
    // Metres turn into kilometres from 1000 on: 12345 gives 12.3 km. In imperial units feet are
    // used below a mile: 500 m is 1640 ft, while 1609.35 m just reaches 1.0 mi. Speeds come in
    // metres per second, so 3.0 times 3.6 is 10.8 km/h.
    expectFormats({
        {"training.distance", 12345.0, "12.3 km"},
        {"training.distance", 12345.0, "7.7 mi", true},
        {"training.distance", 500.0, "1640 ft", true},
        {"training.distance", 1609.35, "1.0 mi", true},
        {"training.distance", std::int64_t{12345}, "12.3 km"},
        {"training.distance", 850.4, "850 m"},
        {"training.distance", 850.5, "851 m"},
        {"training.total_distance", 1000.0, "1.0 km"},
        {"garmin.training.distance", 12345.0, "12.3 km"},
        {"garmin.training.distance.sum", 12345.0, "12.3 km"},
        {"training.distance", QStringLiteral("far"), "far"},
        {"training.distance", nan, "NaN"},
        {"training.speed_avg", 3.0, "10.8 km/h"},
        {"training.speed_avg", 3.0, "6.7 mph", true},
        {"training.speed_max", std::int64_t{10}, "36.0 km/h"},
        {"training.speed_average", 2.5, "9.0 km/h"},
    });
}

TEST(FormatUtilsTest, TheMetricNameIsFoundByThePartsOfTheKey)
{
    // "12345.00" in this table means that no known metric was found, and the value fell through to
    // the plain form with two decimals.
    expectFormats({
        {"distance", 1500.0, "1.5 km"},                 // one part: the whole key
        {"training.distance.sum", 12345.0, "12345.00"}, // three parts: "sum"
        {"a.b.distance.average", 12345.0, "12.3 km"},   // four, aggregate suffix
        {"a.b.distance.min", 12345.0, "12.3 km"},
        {"a.b.distance.foo", 12345.0, "12345.00"},         // four, whole key
        {"a.b.distance.x.average", 12345.0, "12.3 km"},    // five ending in .average
        {"a.b.distance.x.sum", 12345.0, "12345.00"},       // five, whole key
        {"a.b.distance.x.y.average", 12345.0, "12345.00"}, // six: whole key
        {"training.Distance", 12345.0, "12345.00"},        // case-sensitive
        {"training.hr_zone_9", 3725.0, "3725.00"},
    });
}

TEST(FormatUtilsTest, DurationsAndHoursAndMinutes)
{
    // The key decides what the number counts. Under stress_high 90 is minutes and gives 1h 30m;
    // under latency it is seconds and gives 0h 1m. Fractions are dropped, so 27000.9 seconds is
    // still 07:30:00. A value too large for a whole count of seconds falls back to its number
    // text.
    expectFormats({
        {"sleep.duration", std::int64_t{27000}, "07:30:00"},
        {"sleep.duration", 27000.9, "07:30:00"},
        {"training.hr_zone_3", std::int64_t{3725}, "01:02:05"},
        {"training.pace_zone_5", 59.0, "00:00:59"},
        {"sleep.rem_sleep_duration", std::int64_t{360000}, "100:00:00"},
        {"activity.non_wear_time", std::int64_t{-90}, "-00:01:30"},
        {"sleep.duration", 1e30, "1e+30"}, // no whole number of seconds
        {"sleep.duration", QStringLiteral("long"), "long"},
        {"stress.stress_high", std::int64_t{90}, "1h 30m"},
        {"stress.stress_high", 90.7, "1h 30m"},
        {"sleep.latency", std::int64_t{90}, "0h 1m"},
        {"training.recovery_high", std::int64_t{3725}, "1h 2m"},
        {"training.recovery_high", std::int64_t{59}, "0h 0m"},
        // A negative amount keeps its sign and shows the fields of its magnitude.
        {"stress.stress_high", std::int64_t{-90}, "-1h 30m"},
        {"sleep.latency", std::int64_t{-90}, "-0h 1m"},
        {"sleep.latency", infinity, "Infinity"},
    });
}

TEST(FormatUtilsTest, ADurationValueReadsTheSameUnderAnyKey)
{
    // The value brings its own unit, so the distance key is ignored. The hour is not padded here,
    // unlike in the duration metrics: 3725 seconds reads 1:02:05, not 01:02:05.
    expectFormats({
        {"training.distance", common::Microseconds(seconds(3725)), "1:02:05"},
        {"x", common::Microseconds(hours(100)), "100:00:00"},
        {"x", common::Microseconds(milliseconds(5900)), "0:00:05"},
        // The sign comes first, then the fields of the magnitude.
        {"x", common::Microseconds(seconds(-90)), "-0:01:30"},
        {"x", common::Microseconds(hours(-2) - minutes(5)), "-2:05:00"},
    });
}

TEST(FormatUtilsTest, TimesOfDay)
{
    // Milliseconds since the epoch, used below as a whole number, as a real with a fraction that
    // is dropped, and as text made of digits.
    const std::int64_t morning = localMillis(2024, 5, 5, 7, 5);
    // Offsets from midnight wrap at 24 hours, so 25.5 hours reads 01:30. 7.999 hours is 479.94
    // minutes and shows as 08:00, while 90.9 minutes stays at 01:30 and 3725 seconds gives 62
    // whole minutes, 01:02. Digits given as text are read as a timestamp under start_time, but
    // under the midnight keys they stay text.
    expectFormats({
        {"sleep.start_time", DateTime::local(2024, 5, 5, 23, 15), "23:15"},
        {"sleep.end_time", DateTime::utc(2024, 5, 5, 23, 15), "23:15"}, // its own zone
        {"sleep.start_time", morning, "07:05"},
        {"sleep.start_time", static_cast<double>(morning) + 0.9, "07:05"},
        {"sleep.start_time", QString::number(morning), "07:05"},
        {"sleep.start_time", QStringLiteral("abc"), "abc"},
        {"sleep.start_time", nan, "NaN"},
        {"sleep.start_time", true, "true"},
        {"sleep.start_time", std::monostate{}, "null"},
        {"sleep.start_time_from_midnight_hours", 22.5, "22:30"},
        {"sleep.start_time_from_midnight_hours", 7.999, "08:00"},
        {"sleep.end_time_from_midnight_hours", 25.5, "01:30"},
        {"sleep.end_time_from_midnight_hours", std::int64_t{6}, "06:00"},
        {"sleep.start_time_from_midnight_hours", -1.5, "23:30"},
        {"sleep.start_time_from_midnight_minutes", 90.9, "01:30"},
        {"sleep.end_time_from_midnight_seconds", std::int64_t{3725}, "01:02"},
        {"sleep.start_time_from_midnight_hours", QStringLiteral("22"), "22"},
        {"sleep.start_time_from_midnight_hours", infinity, "Infinity"},
        {"sleep.start_time_from_midnight_seconds", 1e300, "1e+300"},
    });
}

TEST(FormatUtilsTest, AnyOtherMetricShowsRealsWithTwoDecimals)
{
    // Only reals get the two decimals; whole numbers, flags and text keep their own form. A tiny
    // real rounds to 0.00, while a very large one switches to exponent form.
    expectFormats({
        {"training.tss", 3.14159, "3.14"},
        {"training.tss", 12.5, "12.50"},
        {"training.tss", std::int64_t{7}, "7"},
        {"training.tss", true, "true"},
        {"training.tss", std::monostate{}, "null"},
        {"training.tss", QStringLiteral("n/a"), "n/a"},
        {"training.tss", nan, "NaN"},
        {"training.tss", 1e22, "1e+22"},
        {"training.tss", 0.5e-7, "0.00"},
    });
}

// A value a screen shows beside a metric's name carries the metric's unit.
TEST(FormatUtilsTest, MetricValuesCarryTheirUnit)
{
    // Same shape as FormatCase, but these rows go through formatMetricValue, which appends a unit
    // and turns a missing value into empty text where the other function gives "null".
    struct Case
    {
        const char *key;
        VariableValue value;
        const char *expected;
        bool imperial = false;
    };

    // A whole real loses its decimals before the unit, 154 bpm, while 153.6 keeps its one. Metrics
    // without a unit show the bare number. 4700 seconds is 1 h, 18 min and 20 s.
    const Case cases[] = {
        {"training.distance", 32172.05, "32.2 km"},
        {"training.distance", 32172.05, "20.0 mi", true},
        {"training.duration", 4700.0, "01:18:20"},
        {"training.hr_average", 154.0, "154 bpm"},
        {"training.hr_average", 153.6, "153.6 bpm"},
        {"training.calories", std::int64_t{1293}, "1293 kcal"},
        {"sleep.total_sleep_minutes", 431.0, "431 min"},
        {"training.tavrolo_hr_pace_factor", 0.854, "0.85"},
        {"training.power_average", 276.4, "276.4"},
        {"training.type", QStringLiteral("cycling"), "cycling"},
        {"training.hr_average", std::monostate{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatMetricValue(
                      QString::fromLatin1(c.key), c.value, {.useImperialUnits = c.imperial}),
                  QString::fromUtf8(c.expected))
            << c.key;
}

TEST(FormatUtilsTest, PrintDurationPadsEveryField)
{
    // The last row is the smallest 64-bit count. Its magnitude, 2^63 microseconds, does not fit
    // the signed type, so the sign cannot simply be negated away. It comes to 2562047788 hours and
    // 54 whole seconds.
    const std::pair<common::Microseconds, const char *> cases[] = {
        {seconds(3725), "01:02:05"},
        {hours(100), "100:00:00"},
        {minutes(-90), "-01:30:00"},
        {seconds(0), "00:00:00"},
        {milliseconds(59900), "00:00:59"},
        {common::Microseconds(std::numeric_limits<std::int64_t>::min()), "-2562047788:00:54"},
    };
    testing::expectTexts(cases, printDuration);
}

TEST(FormatUtilsTest, PrettyFormatIsAtLeastEightCharacters)
{
    // The sign counts towards the eight characters: minus five minutes is "-0:05:00" with one hour
    // digit, while 3725 seconds needs a leading zero to get there. Longer texts are not cut.
    const std::pair<common::Microseconds, const char *> cases[] = {
        {seconds(3725), "01:02:05"},
        {seconds(36000), "10:00:00"},
        {minutes(-5), "-0:05:00"},
        {seconds(0), "00:00:00"},
        {hours(100), "100:00:00"},
    };
    testing::expectTexts(cases, prettyFormat);
}

TEST(FormatUtilsTest, FieldKeysBecomeLabels)
{
    // Words split at underscores, hyphens, blanks and where a capital follows a small letter or a
    // digit. "HRVScore" has no such place and stays one word. Known short forms are set in
    // capitals, and a key with no words in it comes back unchanged.
    const std::pair<const char *, const char *> keys[] = {
        {"avgHeartRate", "Avg heart rate"},
        {"hr_max", "HR max"},
        {"rhr", "RHR"},
        {"training-load_ctl", "Training load CTL"},
        {"user_id", "User ID"},
        {"__hr__", "HR"},
        {"vo2Max", "Vo2 max"},
        {"HRVScore", "Hrvscore"},
        {"tsb atl\trpe", "TSB ATL RPE"},
        {"__", "__"},
        {"  ", "  "},
        {"", ""},
    };
    testing::expectTexts(
        keys, [](const char *key) { return humanizeFieldKey(QString::fromLatin1(key)); });
}

TEST(FormatUtilsTest, TheFieldNameOfAVariableKeyIsHumanised)
{
    // With four parts the third is the field name, whatever the last part is. The value formatter
    // is stricter: there "a.b.distance.foo" is not taken as a distance.
    const std::pair<const char16_t *, const char *> keys[] = {
        {u"training.hr_average", "HR average"},
        {u"hr_max", "HR max"},
        {u"garmin.training.avg_power", "Avg power"},
        {u"a.b.c_d.e", "C d"},
    };
    testing::expectTexts(keys, [](const char16_t *key) { return getVariableFieldName(key); });
}

TEST(FormatUtilsTest, CompactDurationsAndDistances)
{
    // Only the largest useful units are kept: 330 seconds is 5m, its 30 seconds dropped. Seconds
    // appear only below one minute.
    const std::pair<common::Microseconds, const char *> durations[] = {
        {seconds(45), "45s"},
        {seconds(330), "5m"},
        {minutes(65), "1h 5m"},
        {seconds(0), "0s"},
        {minutes(-5), "-5m"},
    };
    testing::expectTexts(durations, formatDuration);
    // The whole-minute form never falls back to seconds.
    const std::pair<common::Microseconds, const char *> inMinutes[] = {
        {seconds(45), "0m"},
        {seconds(3599), "59m"},
        {seconds(3600), "1h 0m"},
        {seconds(3725), "1h 2m"},
        {seconds(-125), "-2m"},
    };
    // Cuts towards zero on both sides: 3599 seconds stays 59m, and minus 125 seconds gives -2m,
    // not -3m.
    testing::expectTexts(inMinutes, formatDurationInMinutes);
    // Planned durations round to the minute before splitting: 1h 59m 40s is "2h ", never
    // "1h 60m"; whole hours keep the space after "h".
    const std::pair<common::Microseconds, const char *> planned[] = {
        {minutes(15), "15m"},
        {seconds(29), "0m"},
        {seconds(30), "1m"},
        {minutes(90), "1h 30m"},
        {minutes(120), "2h "},
        {seconds(7180), "2h "},
        {seconds(3599), "1h "},
        {seconds(3569), "59m"},
        {minutes(-90), "-1h 30m"},
    };
    // 30 seconds already round up to 1m and 29 do not. 3599 seconds round to 60 minutes and so
    // become "1h ", while 3569 seconds, about 59.5 minutes but just under, stay 59m.
    testing::expectTexts(planned, formatDurationWholeHours);
    // With its seconds: the hours apart from an hour on, never "229m 27s".
    const std::pair<common::Microseconds, const char *> withSeconds[] = {
        {seconds(0), "0m 0s"},
        {seconds(725), "12m 5s"},
        {seconds(3599), "59m 59s"},
        {seconds(3600), "1h 0m 0s"},
        {seconds(229 * 60 + 27), "3h 49m 27s"},
        {seconds(-65), "-1m 5s"},
    };
    // The lambda fixes the call to one argument, which leaves the padding off.
    testing::expectTexts(withSeconds,
                         [](common::Microseconds d) { return formatDurationWithSeconds(d); });
    const std::pair<common::Microseconds, const char *> padded[] = {
        {seconds(59), "0m 59s"},
        {seconds(725), "12m 05s"},
        {seconds(3600 + 5 * 60 + 7), "1h 05m 07s"},
        {seconds(229 * 60 + 27), "3h 49m 27s"},
    };
    // Padding touches only the fields after the first: 12m 05s and 1h 05m 07s, while the leading
    // field keeps its natural width.
    testing::expectTexts(padded,
                         [](common::Microseconds d) { return formatDurationWithSeconds(d, true); });
    // The unit is chosen before rounding: 999.5 is still below 1000, so it shows as "1000 m", and
    // 1000.0 as "1.0 km".
    const std::pair<double, const char *> distances[] = {
        {12345.0, "12.3 km"},
        {1000.0, "1.0 km"},
        {999.5, "1000 m"},
        {850.0, "850 m"},
        {0.0, "0 m"},
    };
    testing::expectTexts(distances, formatDistance);
}

} // namespace
} // namespace tavrolo::kit_core
