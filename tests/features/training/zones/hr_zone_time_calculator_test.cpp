/*
 * Checks how a heart-rate series becomes running totals of minutes per zone, looked up by the
 * zone's position in the list. The time between two samples counts for the zone of the earlier
 * one, so the last sample adds no time of its own. The zones share one set of timestamps.
 */
#include "features/training/zones/hr_zone_time_calculator.h"

#include <gtest/gtest.h>

namespace tavrolo::zones {
namespace {

using common::DateTime;
using settings::HeartRateZone;
using training::IntSeries;

const DateTime start = DateTime::utc(2025, 3, 1, 10);

const std::vector<HeartRateZone> zones{
    {"Z1", 100, 120, 0}, {"Z2", 121, 140, 0}, {"Z3", 141, 200, 0}};

IntSeries series(const std::vector<std::pair<int, std::int64_t>> &secondsAndRates)
{
    IntSeries::Builder builder;
    for (const auto &[seconds, rate] : secondsAndRates) {
        builder.insert(start.add(std::chrono::seconds(seconds)), rate);
    }
    return std::move(builder).build();
}

// There are 101 samples, and the rate changes from 110 to 130 at second 60. Zone 1 therefore
// collects 60 s and zone 2 the remaining 40 s. The last point comes at 100 s, ten seconds after
// the one before it, so that the totals cover the whole recording.
TEST(HRZoneTimeCalculatorTest, OneHertzRecordingGivesAPointEveryThirtySecondsAndAtTheEnd)
{
    std::vector<std::pair<int, std::int64_t>> samples;
    for (int second = 0; second <= 100; ++second) {
        samples.emplace_back(second, second < 60 ? 110 : 130);
    }
    const CumulativeZoneTimeData data =
        HRZoneTimeCalculator::accumulate(series(samples), zones, {});
    EXPECT_EQ(data.startTime, start);
    ASSERT_EQ(data.points.size(), 3u);
    const std::vector<int> expectedTimes{0, 30, 60, 90, 100};
    // The third zone gets no time, yet it has the same five points.
    for (const auto &[zone, points] : data.points) {
        ASSERT_EQ(points.size(), expectedTimes.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].timestamp, start.add(std::chrono::seconds(expectedTimes[i])));
        }
    }
    const auto &zone1 = data.points.at(0);
    const auto &zone2 = data.points.at(1);
    EXPECT_NEAR(zone1.back().minutes, 1.0, 1e-9);
    EXPECT_NEAR(zone2.back().minutes, 40.0 / 60.0, 1e-9);
    EXPECT_NEAR(zone1[1].minutes, 0.5, 1e-9);
    // Point 3 is at 90 s, 30 s after the rate entered zone 2.
    EXPECT_NEAR(zone2[3].minutes, 0.5, 1e-9);
    EXPECT_NEAR(data.points.at(2).back().minutes, 0.0, 1e-9);
}

// The rate 60 lies below the lowest bound and holds for 30 s, which go to zone 1. The rate 230
// lies above the highest and holds for 60 s, which go to zone 3. The closing 120 adds nothing.
TEST(HRZoneTimeCalculatorTest, RatesOutsideTheZonesCountForTheEdgeZones)
{
    const CumulativeZoneTimeData data =
        HRZoneTimeCalculator::accumulate(series({{0, 60}, {30, 230}, {90, 120}}), zones, {});
    EXPECT_NEAR(data.points.at(0).back().minutes, 0.5, 1e-9);
    EXPECT_NEAR(data.points.at(2).back().minutes, 1.0, 1e-9);
}

// Without points, the start time is the fallback passed in. That holds for an empty zone list too,
// even though the series then has a first sample.
TEST(HRZoneTimeCalculatorTest, WithoutSamplesOrZonesThereAreNoPoints)
{
    const DateTime fallback = DateTime::utc(2025, 1, 1);
    const CumulativeZoneTimeData noSamples =
        HRZoneTimeCalculator::accumulate(IntSeries{}, zones, fallback);
    EXPECT_TRUE(noSamples.points.empty());
    EXPECT_EQ(noSamples.startTime, fallback);
    EXPECT_EQ(noSamples.zones, zones);

    const CumulativeZoneTimeData noZones =
        HRZoneTimeCalculator::accumulate(series({{0, 110}, {10, 120}}), {}, fallback);
    EXPECT_TRUE(noZones.points.empty());
    EXPECT_EQ(noZones.startTime, fallback);
}

// One sample spans no interval, but it still marks the start of the curve.
TEST(HRZoneTimeCalculatorTest, ASingleSampleGivesOnePointOfZeros)
{
    const CumulativeZoneTimeData data =
        HRZoneTimeCalculator::accumulate(series({{5, 130}}), zones, {});
    for (const auto &[zone, points] : data.points) {
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].minutes, 0.0);
    }
}

} // namespace
} // namespace tavrolo::zones
