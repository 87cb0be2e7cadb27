/*
 * Checks how a chart axis value is written, where the variable's name and not the value picks the
 * form: clock time, hours and minutes, speed or plain number. The dotted name is first reduced to
 * a lookup key by its number of parts, which the second test checks directly. Values that are not
 * finite get texts of their own. Instants depend on the local time zone, so their test sets one.
 */
#include "screens/common_components/display_blocks/axis_value_format.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::display_blocks {
namespace {

struct AxisCase
{
    const char *variable;
    double value;
    const char *text;
};

// Units follow the name: recovery_high takes seconds (5400 is 1h 30m) while stress_high takes
// minutes (90 is 1h 30m), and speed_avg is multiplied by 3.6, so 3 reads 10.80 km/h. Plain numbers
// get two decimals, or four when they are nonzero and smaller than 0.1 in size.
TEST(AxisValueFormatTest, TheVariableNameChoosesTheForm)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Durations drop the fraction: 3909.9 is 1 h 5 min 9 s. Times from midnight wrap at 24 hours,
    // so 25.5 hours reads 01:30. Hours round to the nearest minute, which takes 23.999 to 00:00,
    // while minutes and seconds round down: 3599 s stays at 00:59 and -30 s becomes 23:59.
    for (const AxisCase &c : {
             AxisCase{"training.duration", 3725, "01:02:05"},
             AxisCase{"duration", 3909.9, "01:05:09"},
             AxisCase{"sleep.deep_sleep_duration", 3725, "3725.00"},
             AxisCase{"polar.training.hr_zone_2.sum", 600, "00:10:00"},
             AxisCase{"polar.training.hr_zone_2.total", 600, "600.00"},
             AxisCase{"a.b.power_zone_7.x.average", 60, "00:01:00"},
             AxisCase{"a.b.power_zone_7.x.sum", 60, "60.00"},
             AxisCase{"polar.training.distance", 12345.678, "12345.68"},
             AxisCase{"training.total_distance", 0, "0.00"},
             AxisCase{"training.speed_max.garmin", 3, "3.00"},
             AxisCase{"speed_avg", 3, "10.80 km/h"},
             AxisCase{"speed_avg", 0, "0.00 km/h"},
             AxisCase{"sleep.duration", 27000, "07:30:00"},
             AxisCase{"sleep.duration", nan, "0"},
             AxisCase{"recovery_high", 5400, "1h 30m"},
             AxisCase{"latency", 0, "0h 0m"},
             AxisCase{"stress_high", 90, "1h 30m"},
             AxisCase{"start_time_from_midnight_hours", 7.25, "07:15"},
             AxisCase{"start_time_from_midnight_hours", 25.5, "01:30"},
             AxisCase{"start_time_from_midnight_hours", 23.999, "00:00"},
             AxisCase{"end_time_from_midnight_minutes", 450.9, "07:30"},
             AxisCase{"end_time_from_midnight_seconds", 3599, "00:59"},
             AxisCase{"end_time_from_midnight_seconds", -30, "23:59"},
             AxisCase{"some.metric", 0.05, "0.0500"},
             AxisCase{"some.metric", -0.05, "-0.0500"},
             AxisCase{"some.metric", 0, "0.00"},
             AxisCase{"some.metric", 0.1, "0.10"},
             AxisCase{"some.metric", -3.14159, "-3.14"},
             AxisCase{"some.metric", nan, "NaN"},
             AxisCase{"duration", nan, "NaN"},
             AxisCase{"recovery_high", inf, "Infinity"},
             AxisCase{"start_time_from_midnight_hours", -inf, "-Infinity"},
             AxisCase{"distance", inf, "Infinity"},
             AxisCase{"start_time", 1e300, "1e+300"},
         }) {
        SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.value));
        EXPECT_EQ(formatAxisValueForVariable(QString::fromLatin1(c.variable), c.value),
                  QString::fromLatin1(c.text));
    }
}

TEST(AxisValueFormatTest, LookupKeysFollowThePartCount)
{
    // Two parts are kept whole, three give the last part and four give the third, which drops the
    // ending such as max. Names with five or six parts are kept whole.
    for (const auto &[variable, key] : std::vector<std::pair<QString, QString>>{
             {"training.duration", "training.duration"},
             {"polar.training.distance", "distance"},
             {"polar.training.hr_zone_2.max", "hr_zone_2"},
             {"polar.training.hr_zone_2.min", "hr_zone_2"},
             {"a.b.c.d.sum", "a.b.c.d.sum"},
             {"a.b.c.d.e.average", "a.b.c.d.e.average"},
         })
        EXPECT_EQ(axisValueLookupKey(variable), key) << variable.toStdString();
}

TEST(AxisValueFormatTest, EpochInstantsShowTheirLocalTimeOfDay)
{
    // The expected text is a local time, so without a fixed zone the result would depend on the
    // machine. The value is in milliseconds, and its fraction does not change the minute shown.
    const tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    // 2024-07-01 06:30 UTC is 09:30 in Helsinki (summer time).
    EXPECT_EQ(formatAxisValueForVariable(QStringLiteral("sleep.start_time"), 1719815400000.7),
              QStringLiteral("09:30"));
}

} // namespace
} // namespace tavrolo::display_blocks
