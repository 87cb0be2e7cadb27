/*
 * Pins the texts and limits that the session charts show: threshold validation, variable names,
 * tooltip values, axis labels, and the pace, time and distance formats. The functions under test
 * are called directly with literal input, mostly from case tables, so the tests share no state.
 * Much of the table data sits on rounding and unit boundaries, where a changed order of rounding
 * and splitting would show.
 */
#include "screens/training/charts/chart_variables.h"

#include "screens/training/charts/session_chart_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace tavrolo::training_charts {
namespace {

TEST(ChartVariables, ThresholdValidation)
{
    struct Case
    {
        const char *text;
        const char *key;
        std::optional<QString> error;
    };

    const QString range = QStringLiteral("Value must be between 0.0 and 300.0");
    // The checks depend on whether the variable has a range. "distance" and "vo2" have none, so -5
    // gets the plain negative message, while -0.5 for "hr" gets the range message. Altitude
    // reaches down to -500, so -400 passes and -501 fails. Both ends of a range are allowed, as 0
    // and 300 show, and "nan" does not count as a number.
    const Case cases[] = {
        {"", "hr", QStringLiteral("Please enter a value")},
        {"", "vo2", QStringLiteral("Please enter a value")},
        {"abc", "power", QStringLiteral("Please enter a valid number")},
        {"nan", "hr", QStringLiteral("Please enter a valid number")},
        {"-5", "distance", QStringLiteral("Value cannot be negative")},
        {"-5", "vo2", QStringLiteral("Value cannot be negative")},
        {"350", "hr", range},
        {"-0.5", "hr", range},
        {"300", "hr", std::nullopt},
        {"0", "hr", std::nullopt},
        {"-400", "altitude", std::nullopt},
        {"-501", "altitude", QStringLiteral("Value must be between -500.0 and 10000.0")},
        {"12.5", "distance", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(validateThresholdValue(QString::fromLatin1(c.text), QString::fromLatin1(c.key)),
                  c.error)
            << c.text << " " << c.key;
    }
}

TEST(ChartVariables, DisplayNames)
{
    EXPECT_EQ(formatVariableName(u"hr"), QStringLiteral("Heart Rate"));
    EXPECT_EQ(formatVariableName(u"altitude"), QStringLiteral("Altitude"));
    // A key without a name of its own is shown with its first letter in upper case.
    EXPECT_EQ(formatVariableName(u"vo2"), QStringLiteral("Vo2"));
    EXPECT_EQ(formatVariableName(u""), QString());
    // No range means that no upper limit applies to a distance threshold.
    EXPECT_FALSE(getValueRange(u"distance"));
    EXPECT_EQ(getValueRange(u"power"), (std::pair{0.0, 5000.0}));
}

TEST(ChartVariables, TooltipTexts)
{
    struct Case
    {
        const char *key;
        double value;
        const char *text;
    };

    // Halves round away from zero: 151.5 gives 152 and -2.5 gives -3. Distance comes in metres and
    // is shown in kilometres with two decimals, and a key without a unit, such as "vo2", gets one
    // decimal. A value that is not a number still yields a text.
    const Case cases[] = {
        {"hr", 151.5, "152 bpm"},
        {"speed", 36, "36.0 km/h"},
        {"pace", 330.4, "5:30/km"},
        // The whole seconds are rounded before they are split.
        {"pace", 359.6, "6:00/km"},
        {"power", 249.49, "249 W"},
        {"cadence", 89.5, "90 rpm"},
        {"distance", 12345, "12.35 km"},
        {"altitude", -2.5, "-3 m"},
        {"vo2", 48.25, "48.3"},
        {"hr", std::numeric_limits<double>::quiet_NaN(), "NaN bpm"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatTooltipValue(QString::fromLatin1(c.key), c.value),
                  QString::fromUtf8(c.text))
            << c.key << " " << c.value;
    }
}

TEST(ChartVariables, YLabels)
{
    // Whole numbers lose their decimal part, while 4.5 keeps it.
    EXPECT_EQ(formatYLabel(150), QStringLiteral("150"));
    EXPECT_EQ(formatYLabel(4.5), QStringLiteral("4.5"));
    EXPECT_EQ(formatYLabel(-1), QStringLiteral("-1"));
}

TEST(SessionChartTexts, PaceAndTimes)
{
    EXPECT_EQ(formatPace(359.6), QStringLiteral("6:00"));
    EXPECT_EQ(formatPace(330.4), QStringLiteral("5:30"));
    // 59.5 rounds to 60 seconds first and then splits into 1:00; splitting first could give 0:60.
    EXPECT_EQ(formatPace(59.5), QStringLiteral("1:00"));
    // The input is in milliseconds: 3909 s are 1 h, 5 min and 9 s, padded to two digits per part.
    EXPECT_EQ(formatElapsedHms(3'909'000), QStringLiteral("01:05:09"));
    EXPECT_EQ(formatWindowDuration(1'530'000), QStringLiteral("00:25:30"));
    // 10:00:00 UTC is 13:00:00 in Helsinki in May.
    const auto start = common::DateTime::fromMillisecondsSinceEpoch(1'777'888'800'000, true);
    // The instant is 1 h, 5 min and 3 s after the start, so the local clock reads 13:00:00 plus
    // that, 14:05:03. The expected text therefore needs a local zone three hours ahead of UTC at
    // that time.
    const double at = 1'777'888'800'000 + 65 * 60'000 + 3'000;
    EXPECT_EQ(elapsedAxisLabel(at, start, false), QStringLiteral("1:05:03 (14:05:03)"));
    // The tooltip title pads the hours, unlike the axis label, and a fraction of a millisecond
    // does not change the text.
    EXPECT_EQ(elapsedTooltipTitle(at + 0.4, start), QStringLiteral("01:05:03 (14:05:03)"));
}

// The time axis reads minutes and seconds within the first hour and hours past it.
TEST(SessionChartTexts, ElapsedAxisLabelsReadHoursPastAnHour)
{
    const auto start = common::DateTime::fromMillisecondsSinceEpoch(1'777'888'800'000, true);

    // 3599 and 3600 stand on both sides of the switch to hours. Before the start the sign goes in
    // front of the whole text, so -5 s reads -0:05. With the last argument true the label leaves
    // out the clock time.
    const struct
    {
        std::int64_t seconds;
        const char *label;
    } cases[] = {
        {0, "0:00"},
        {307, "5:07"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {4600, "1:16:40"},
        {36123, "10:02:03"},
        {-5, "-0:05"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        const double at = 1'777'888'800'000.0 + static_cast<double>(c.seconds) * 1000.0;
        EXPECT_EQ(elapsedAxisLabel(at, start, true), QString::fromLatin1(c.label));
    }
}

TEST(SessionChartTexts, RouteScreenVariants)
{
    struct DistanceCase
    {
        std::optional<double> metres;
        const char *route;
        const char *section;
    };

    // Both formats switch to kilometres at 1000 m; the route then has one decimal and the section
    // two, so 1260 m reads 1.3 km or 1.26 km. A missing distance is a dash.
    for (const auto &[metres, route, section] : std::initializer_list<DistanceCase>{
             {std::nullopt, "-", "-"},
             {850.0, "850 m", "850 m"},
             // Rounded, but still below the kilometre threshold.
             {999.6, "1000 m", "1000 m"},
             {1000.0, "1.0 km", "1.00 km"},
             {1260.0, "1.3 km", "1.26 km"},
             {12'340.0, "12.3 km", "12.34 km"},
         }) {
        EXPECT_EQ(formatRouteDistance(metres), QString::fromUtf8(route));
        EXPECT_EQ(formatSectionDistance(metres), QString::fromUtf8(section));
    }
    EXPECT_EQ(formatMinutesSeconds(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(formatMinutesSeconds(245), QStringLiteral("4:05"));
    // Minutes are not carried into hours here: 4503 s are 75 × 60 + 3.
    EXPECT_EQ(formatMinutesSeconds(4503), QStringLiteral("75:03"));
    EXPECT_EQ(formatPaceOrDash(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(formatPaceOrDash(359.6), QStringLiteral("6:00"));
}

} // namespace
} // namespace tavrolo::training_charts
