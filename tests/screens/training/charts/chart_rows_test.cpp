/*
 * Checks how the samples of a session turn into chart rows. The sessions come from small lap
 * fixtures, and buildChartRows merges the separate sample maps into rows keyed by instant, which
 * carry a lap number and optional values. The later tests cover the list of variables that have
 * samples and the sharing of prepared rows between callers.
 */
#include "screens/training/charts/chart_rows.h"

#include "session_chart_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using testing::atSecond;
using testing::LapSamples;
using testing::sessionOf;

TEST(ChartRows, InstantsOfAllMapsOfALapBecomeOneRowEach)
{
    // Four samples at three instants give three rows: second 1 has heart rate alone, second 2 has
    // both values, second 3 has speed alone.
    const auto session = sessionOf({{LapSamples{
        .start = 0, .end = 10, .hr = {{1, 120}, {2, 121}}, .speed = {{2, 10.0}, {3, 2.5}}}}});
    const ChartRows rows = buildChartRows(session);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].timestamp, atSecond(1));
    EXPECT_EQ(rows[0].value(ChartVariable::Hr), 120.0);
    EXPECT_FALSE(rows[0].value(ChartVariable::Speed));
    // Speed is charted in km/h.
    EXPECT_EQ(rows[1].value(ChartVariable::Hr), 121.0);
    // Speed samples are in metres per second, so 10.0 × 3.6 gives 36 and 2.5 × 3.6 gives 9.
    EXPECT_DOUBLE_EQ(*rows[1].value(ChartVariable::Speed), 36.0);
    EXPECT_FALSE(rows[2].value(ChartVariable::Hr));
    EXPECT_DOUBLE_EQ(*rows[2].value(ChartVariable::Speed), 9.0);
    EXPECT_DOUBLE_EQ(rows[0].x(), static_cast<double>(testing::originMs + 1000));
}

TEST(ChartRows, LapsAreNumberedOverSubSessionsAndRowsSortedByTime)
{
    // The second sub-session's lap comes first in time but keeps its number.
    const auto session = sessionOf({{LapSamples{.start = 100, .end = 110, .hr = {{101, 1}}},
                                     LapSamples{.start = 110, .end = 120, .hr = {{111, 2}}}},
                                    {LapSamples{.start = 0, .end = 10, .power = {{5, 300}}}}});
    const ChartRows rows = buildChartRows(session);
    ASSERT_EQ(rows.size(), 3U);
    // Numbers run on across sub-sessions: the first holds laps 0 and 1, so the lap of the second
    // is number 2, although its sample at second 5 sorts first.
    EXPECT_EQ(rows[0].lapIndex, 2);
    EXPECT_EQ(rows[0].value(ChartVariable::Power), 300.0);
    EXPECT_EQ(rows[1].lapIndex, 0);
    EXPECT_EQ(rows[2].lapIndex, 1);
}

TEST(ChartRows, SamplesInsertedOutOfOrderAreMergedByTime)
{
    // Heart rate goes in as second 3, then 1, and power falls between them at second 2, so the
    // rows must read 110, 200, 130.
    const auto session = sessionOf(
        {{LapSamples{.start = 0, .end = 10, .hr = {{3, 130}, {1, 110}}, .power = {{2, 200}}}}});
    const ChartRows rows = buildChartRows(session);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].value(ChartVariable::Hr), 110.0);
    EXPECT_EQ(rows[1].value(ChartVariable::Power), 200.0);
    EXPECT_EQ(rows[2].value(ChartVariable::Hr), 130.0);
}

TEST(ChartRows, ASessionWithoutSamplesHasNoRowsAndNoVariables)
{
    EXPECT_TRUE(buildChartRows(sessionOf({})).empty());
    // A lap that exists but holds no samples counts the same as no lap at all.
    EXPECT_TRUE(buildChartRows(sessionOf({{LapSamples{}}})).empty());
    EXPECT_TRUE(availableVariables(sessionOf({{LapSamples{}}})).isEmpty());
}

TEST(ChartRows, AvailableVariablesFollowTheCanonicalOrder)
{
    // Altitude comes first in the session but last in the result, so the order is a fixed one and
    // not that of appearance.
    const auto session = sessionOf(
        {{LapSamples{.altitude = {{1, 10}}}}, {LapSamples{.hr = {{1, 100}}, .power = {{1, 5}}}}});
    EXPECT_EQ(
        availableVariables(session),
        (QStringList{QStringLiteral("hr"), QStringLiteral("power"), QStringLiteral("altitude")}));
}

TEST(ChartRows, EveryCallerOfOneSessionGetsTheSameRows)
{
    const auto session = sessionOf({{LapSamples{.hr = {{1, 100}, {2, 101}}}}});
    // The copy shares its origin with the session, while the other one is built anew from equal
    // samples.
    const auto copy = session;
    const auto other = sessionOf({{LapSamples{.hr = {{1, 100}, {2, 101}}}}});
    const auto rows = prepareChartData(session);
    // This compares the returned handles, not the rows: a copy gets the very same object. The
    // separately built session gets its own object with equal contents, and preparing it does not
    // displace the rows of the first.
    EXPECT_EQ(prepareChartData(copy), rows);
    const auto otherRows = prepareChartData(other);
    EXPECT_NE(otherRows, rows);
    EXPECT_EQ(*otherRows, *rows);
    EXPECT_EQ(prepareChartData(session), rows);
}

} // namespace
} // namespace tavrolo::training_charts
