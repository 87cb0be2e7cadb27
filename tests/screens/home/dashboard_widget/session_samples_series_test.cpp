/*
 * Checks the plain functions that turn stored samples into what the chart draws, with no widget
 * and no database. They follow the path of the data: raw values are filtered and converted, placed
 * on a time axis, sorted and thinned out, and then given ranges, texts and colours. The layout
 * rule, which depends on the height and the number of variables, is tested beside them. Most tests
 * are tables of values chosen at the limits.
 */
#include "screens/home/dashboard_widget/session_samples_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::home {
namespace {

using widget_spec::TrainingSessionSamplesXAxisMode;

TEST(SessionSamplesSeriesTest, EachVariableLetsItsOwnValuesThrough)
{
    struct Case
    {
        const char *variable;
        double value;
        // No value means the sample is dropped and not drawn at all, which differs from a drawn
        // zero.
        std::optional<double> shown;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero is a reading for power and speed but not for heart rate, cadence or pace. Speed comes
    // in as m/s and leaves as km/h: 2.5 * 3.6 = 9. Pace is kept up to and including 1200. Altitude
    // and a name without a rule of its own may be negative, but values that are not finite are
    // refused there too.
    const Case cases[] = {
        {"hr", 0, std::nullopt},
        {"hr", 61, 61},
        {"cadence", 0, std::nullopt},
        {"power", 0, 0},
        {"power", -1, std::nullopt},
        {"speed", 0, 0},
        {"speed", 2.5, 9},
        {"speed", -0.1, std::nullopt},
        {"pace", 1200, 1200},
        {"pace", 1201, std::nullopt},
        {"pace", 0, std::nullopt},
        {"altitude", -12, -12},
        {"steps", -3, -3},
        {"hr", nan, std::nullopt},
        {"altitude", inf, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.variable << " " << c.value);
        const auto shown = displaySampleValue(QString::fromLatin1(c.variable), c.value);
        // An assertion and not an expectation, because the comparison below reads the value out of
        // the optional.
        ASSERT_EQ(shown.has_value(), c.shown.has_value());
        if (c.shown) {
            EXPECT_DOUBLE_EQ(*shown, *c.shown);
        }
    }
}

TEST(SessionSamplesSeriesTest, LabelsInBothLanguagesAndUnknownNamesAsThemselves)
{
    EXPECT_EQ(sampleVariableLabel(QStringLiteral("hr"), false), QStringLiteral("Heart rate"));
    EXPECT_EQ(sampleVariableLabel(QStringLiteral("pace"), true), QStringLiteral("Vauhti"));
    // A name without a label is returned unchanged in either language, so a new variable still has
    // a caption.
    EXPECT_EQ(sampleVariableLabel(QStringLiteral("steps"), true), QStringLiteral("steps"));
}

// Builds absolute stamps from offsets to a start. The cast drops any fraction of a microsecond,
// and offsets may be negative to place a sample before the start.
std::vector<std::int64_t> secondsToMicros(std::initializer_list<double> seconds,
                                          std::int64_t startMicros)
{
    std::vector<std::int64_t> micros;
    for (const double s : seconds) {
        micros.push_back(startMicros + static_cast<std::int64_t>(s * 1e6));
    }
    return micros;
}

TEST(SessionSamplesSeriesTest, PointsAreFilteredFromTheStartSortedAndWithoutNegativeTimes)
{
    const common::DateTime start = common::DateTime::fromSecondsSinceEpoch(1'700'000'000, true);
    // The five samples are out of order on purpose. The one at -5 lies before the start and goes,
    // the one at 4 goes for its pace, and the rest must come back as 2.001, 6 and 10.
    const auto micros = secondsToMicros({10, -5, 2.0015, 4, 6}, start.microsecondsSinceEpoch());
    const std::vector<double> values{300, 310, 320, 1500, 330};
    const auto points = samplesToSpots(micros,
                                       values,
                                       true,
                                       start,
                                       TrainingSessionSamplesXAxisMode::TimeFromStart,
                                       QStringLiteral("pace"));
    // Whole milliseconds: 2.0015 s counts as 2.001 s; 1500 s/km is no pace to show.
    const std::vector<SamplePoint> expected{{2.001, 320}, {6, 330}, {10, 300}};
    EXPECT_EQ(points, expected);
}

TEST(SessionSamplesSeriesTest, TimeOfDayRunsPastMidnightToSmallValues)
{
    const common::DateTime start = common::DateTime::utc(2024, 3, 5, 23, 30);
    // 23:30 is second 84600 of the day. 1800 seconds later it is midnight and the axis is back at
    // 0, and 2700 seconds later it is 0:15, or 900. Since points are sorted by their place on the
    // axis, the first sample ends up last.
    const auto micros = secondsToMicros({0, 1800, 2700}, start.microsecondsSinceEpoch());
    const std::vector<double> values{120, 130, 140};
    const auto points = samplesToSpots(micros,
                                       values,
                                       true,
                                       start,
                                       TrainingSessionSamplesXAxisMode::TimeOfDay,
                                       QStringLiteral("hr"));
    const std::vector<SamplePoint> expected{{0, 130}, {900, 140}, {84600, 120}};
    EXPECT_EQ(points, expected);
}

TEST(SessionSamplesSeriesTest, MoreThan240PointsBecome240BucketMeans)
{
    std::vector<SamplePoint> points;
    // One point above the limit, with y = 2x, so the mean of a bucket can be checked in both
    // coordinates.
    for (int i = 0; i < 241; ++i) {
        points.push_back({static_cast<double>(i), static_cast<double>(2 * i)});
    }
    const auto reduced = reduceSamplePoints(points);
    ASSERT_EQ(reduced.size(), 240U);
    // w = 241 / 240: every bucket holds one point but the last, which holds two.
    EXPECT_EQ(reduced.front(), (SamplePoint{0, 0}));
    EXPECT_EQ(reduced[238], (SamplePoint{238, 476}));
    // The last bucket takes the points 239 and 240, whose means are 239.5 and (478 + 480) / 2 =
    // 479.
    EXPECT_EQ(reduced.back(), (SamplePoint{239.5, 479}));

    points.pop_back();
    EXPECT_EQ(reduceSamplePoints(points), points) << "240 stay as they are";
    // Three points in two buckets make a width of 1.5. The first bucket ends before index 1.5
    // rounded down, so it holds one point, and the second averages (2, 4) and (3, 5).
    EXPECT_EQ(reduceSamplePoints({{1, 1}, {2, 4}, {3, 5}}, 2),
              (std::vector<SamplePoint>{{1, 1}, {2.5, 4.5}}));
}

TEST(SessionSamplesSeriesTest, ValueTexts)
{
    struct Case
    {
        const char *variable;
        double value;
        const char *tooltip;
        const char *axis;
    };

    // Pace is rounded to whole seconds before it is split: 359.6 becomes 360 and reads 6:00, never
    // 5:60. Speed keeps one decimal in the tooltip and none on the axis. 249.5 rounds up, and
    // cadence has no unit in either text.
    const Case cases[] = {
        {"pace", 359.6, "6:00 /km", "6:00"},
        {"pace", 305.2, "5:05 /km", "5:05"},
        {"speed", 12.34, "12.3 km/h", "12"},
        {"power", 249.5, "250 W", "250"},
        {"hr", 141.4, "141 bpm", "141"},
        {"altitude", 35.6, "36 m", "36"},
        {"cadence", 88.2, "88", "88"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tooltip);
        const QString variable = QString::fromLatin1(c.variable);
        EXPECT_EQ(formatSampleValue(variable, c.value), QLatin1String(c.tooltip));
        EXPECT_EQ(formatSampleAxisValue(variable, c.value), QLatin1String(c.axis));
    }
    // The clock shows hours and minutes, rounded to the nearest minute: 3900 seconds are 1:05, and
    // 59.6 seconds already count as one minute.
    EXPECT_EQ(formatSampleClock(3900), QStringLiteral("1:05"));
    EXPECT_EQ(formatSampleClock(59.6), QStringLiteral("0:01"));
    EXPECT_EQ(formatSampleClock(86340), QStringLiteral("23:59"));
}

TEST(SessionSamplesSeriesTest, TheLayoutFollowsTheHeight)
{
    struct Case
    {
        double height;
        std::size_t available;
        bool multiple;
        SamplesLayout expected;
    };

    // Chips need a height of 140 and the legend 150. Several charts need 110 each, so three fit
    // from 330 and two from 220; at 329 the layout falls back to one chart with chips. With a
    // single variable there is nothing to switch or stack, so it gets a title instead, whatever
    // was asked for.
    const Case cases[] = {
        {139, 2, false, {.singleChartTitle = true}},
        {140, 2, false, {.chips = true}},
        {150, 2, false, {.chips = true, .legend = true}},
        {400, 1, false, {.legend = true, .singleChartTitle = true}},
        {329, 3, true, {.chips = true, .legend = true}},
        {330, 3, true, {.multipleCharts = true, .legend = true}},
        {220, 2, true, {.multipleCharts = true, .legend = true}},
        {500, 1, true, {.legend = true, .singleChartTitle = true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " px, " << c.available);
        EXPECT_EQ(samplesLayout(c.height, c.available, c.multiple), c.expected);
    }
}

TEST(SessionSamplesSeriesTest, RangesPadTheValuesAndKeepPowerAndSpeedFromZero)
{
    // Builds a session with a default start and one variable, as the ranges depend on the points
    // alone.
    const auto sessionWith = [](const char *variable, std::vector<SamplePoint> points) {
        return SessionSamplesSeries{{}, {{QString::fromLatin1(variable), std::move(points)}}};
    };
    const std::vector<SessionSamplesSeries> hr{sessionWith("hr", {{10, 100}, {20, 150}}),
                                               sessionWith("hr", {{5, 120}})};
    // The range spans all sessions: x from 5 to 20, and y from 100 to 150 with a pad of 4 on both
    // sides, which is 8 percent of the span of 50.
    EXPECT_EQ(sampleChartRange(hr, QStringLiteral("hr")), (SampleChartRange{5, 20, 96, 154}));
    // Without a single point there is no range, which callers must tell apart from a range of zero
    // size.
    EXPECT_EQ(sampleChartRange(hr, QStringLiteral("power")), std::nullopt);

    const std::vector<SessionSamplesSeries> flatPower{sessionWith("power", {{0, 0}, {1, 0}})};
    EXPECT_EQ(sampleChartRange(flatPower, QStringLiteral("power")), (SampleChartRange{0, 1, 0, 1}))
        << "a pad of at least 1, and no power below zero";
    const std::vector<SessionSamplesSeries> flatAltitude{sessionWith("altitude", {{0, 0}})};
    // The same flat values as for power, but altitude may go below zero, so the pad of 1 is
    // applied downwards as well.
    EXPECT_EQ(sampleChartRange(flatAltitude, QStringLiteral("altitude")),
              (SampleChartRange{0, 0, -1, 1}));
}

TEST(SessionSamplesSeriesTest, AvailableVariablesKeepThePresentationOrder)
{
    // Each variable has its points in a different session, and one session with points is enough
    // to make it available. Pace has none anywhere and is left out.
    const std::vector<SessionSamplesSeries> series{
        {{}, {{QStringLiteral("hr"), {}}, {QStringLiteral("speed"), {{1, 2}}}}},
        {{}, {{QStringLiteral("hr"), {{1, 140}}}, {QStringLiteral("speed"), {}}}},
    };
    const std::vector<QString> variables{
        QStringLiteral("speed"), QStringLiteral("pace"), QStringLiteral("hr")};
    EXPECT_EQ(availableSampleVariables(series, variables),
              (std::vector<QString>{QStringLiteral("speed"), QStringLiteral("hr")}));
}

TEST(SessionSamplesSeriesTest, SessionColoursGoRoundFive)
{
    const QColor primary(0x11, 0x22, 0x33);
    const QColor onSurface(0x10, 0x10, 0x10);
    // Index 0 is the theme's primary colour, 1 to 3 are fixed, 4 is a translucent colour, and 5
    // starts again at primary.
    EXPECT_EQ(sessionSampleColor(0, primary, onSurface), primary);
    EXPECT_EQ(sessionSampleColor(1, primary, onSurface).name(), QStringLiteral("#e8772e"));
    EXPECT_EQ(sessionSampleColor(2, primary, onSurface).name(), QStringLiteral("#2ea37a"));
    EXPECT_EQ(sessionSampleColor(3, primary, onSurface).name(), QStringLiteral("#9b59d0"));
    // Alpha is stored as an integer inside QColor, so 0.6 does not come back exactly and is
    // compared with a tolerance.
    EXPECT_NEAR(sessionSampleColor(4, primary, onSurface).alphaF(), 0.6, 0.01);
    EXPECT_EQ(sessionSampleColor(5, primary, onSurface), primary);
}

} // namespace
} // namespace tavrolo::home
