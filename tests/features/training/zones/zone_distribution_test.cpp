/*
 * Checks the rule that assigns a value to a zone, and the time per zone that is summed with it.
 * compute gives the interval between two samples to the zone of the earlier one, and toSecondsList
 * turns those durations into whole seconds in the order of the boundary list. Values beyond the
 * outermost bounds go to an edge zone, while values in a gap between zones go to none.
 */
#include "features/training/zones/zone_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::zones {
namespace {

using common::DateTime;

DateTime at(int seconds)
{
    return DateTime::utc(2025, 3, 1, 10).add(std::chrono::seconds(seconds));
}

// Five touching heart-rate zones.
const std::vector<ZoneBoundary> heartRateBoundaries{
    {0, 100, 120}, {1, 121, 140}, {2, 141, 160}, {3, 161, 175}, {4, 176, 200}};

// Both steps get the same boundary list, so the result has one entry per zone, zeros included.
std::vector<std::int64_t> secondsIn(const std::vector<ZoneSample> &samples,
                                    const std::vector<ZoneBoundary> &boundaries)
{
    return ZoneDistribution::toSecondsList(ZoneDistribution::compute(samples, boundaries),
                                           boundaries);
}

TEST(ZoneDistributionTest, EachIntervalCountsForTheZoneOfItsFirstSample)
{
    const std::vector<ZoneSample> samples{{at(0), 110}, {at(60), 130}, {at(120), 190}};
    EXPECT_EQ(secondsIn(samples, heartRateBoundaries),
              (std::vector<std::int64_t>{60, 60, 0, 0, 0}));
}

// The samples of the previous test in another order. Taken as listed, the first interval would run
// backwards from 120 s to 0 s.
TEST(ZoneDistributionTest, SamplesAreTakenInTimeOrder)
{
    const std::vector<ZoneSample> samples{{at(120), 190}, {at(0), 110}, {at(60), 130}};
    EXPECT_EQ(secondsIn(samples, heartRateBoundaries),
              (std::vector<std::int64_t>{60, 60, 0, 0, 0}));
}

struct ValueCase
{
    const char *name;
    double value;
    // Empty when the value belongs to no zone.
    std::optional<int> zone;
};

// Both bounds belong to their zone: 120 is still in zone 0 and 121 is in zone 1. NaN compares
// false with every bound, and it must end up in no zone instead of falling through to an edge
// zone.
TEST(ZoneDistributionTest, ValuesAtAndBeyondTheEdges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ValueCase> cases{
        {"below the lowest zone", 60, 0},
        {"at the lowest lower bound", 100, 0},
        {"at a shared edge, upper end of zone 1", 120, 0},
        {"between 120 and 121 (a gap)", 120.5, std::nullopt},
        {"at the lower edge of zone 2", 121, 1},
        {"at the highest upper bound", 200, 4},
        {"above the highest zone", 230, 4},
        {"not a number", nan, std::nullopt},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoneClassifier(heartRateBoundaries).zoneOf(c.value), c.zone);
        std::vector<std::int64_t> expected(heartRateBoundaries.size(), 0);
        if (c.zone) {
            // The zone numbers in this list equal their positions, so the number can serve as an
            // index.
            expected[static_cast<std::size_t>(*c.zone)] = 5;
        }
        // The second sample closes a 5 s interval, and its own value adds no time.
        EXPECT_EQ(secondsIn({{at(0), c.value}, {at(5), 0}}, heartRateBoundaries), expected);
    }
}

// Inside the zones, list order settles a conflict: 55 lies in both 0-60 and 50-100 and goes to the
// first. In the case with a covered zone, 55 falls between 0-50 and 60-100, so the third zone gets
// it. Beyond the outer bounds a tie goes the other way: 5 is below two zones that both start at
// 10, and the later one takes it.
TEST(ZoneDistributionTest, GapsOverlapsAndReversedBounds)
{
    struct Case
    {
        const char *name;
        std::vector<ZoneBoundary> boundaries;
        double value;
        std::optional<int> zone;
    };

    const std::vector<Case> cases{
        {"power zones 0-55 and 56-75: 55.5 % is in no zone",
         {{0, 0, 55}, {1, 56, 75}, {2, 76, 90}},
         55.5,
         std::nullopt},
        {"overlap: the first zone in list order wins", {{0, 0, 60}, {1, 50, 100}}, 55, 0},
        {"a zone covered by earlier zones gets only their gaps",
         {{0, 0, 50}, {1, 60, 100}, {2, 0, 100}},
         55,
         2},
        {"bounds in either order (pace zones run high to low)",
         {{0, 7.0, 6.0}, {1, 6.0, 5.0}, {2, 5.0, 4.0}},
         5.5,
         1},
        {"equal lowest bounds: the later zone", {{0, 10, 20}, {1, 10, 30}, {2, 30, 40}}, 5, 1},
        {"equal highest bounds: the later zone", {{0, 0, 40}, {1, 20, 40}}, 45, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoneClassifier(c.boundaries).zoneOf(c.value), c.zone);
    }
}

// A single sample spans no interval, so no time is counted. compute still returns an entry for
// each of the five zones, and returns nothing when there are no zones.
TEST(ZoneDistributionTest, TooFewSamplesOrNoZonesGiveZeros)
{
    EXPECT_EQ(secondsIn({{at(0), 130}}, heartRateBoundaries), (std::vector<std::int64_t>(5, 0)));
    EXPECT_EQ(secondsIn({}, heartRateBoundaries), (std::vector<std::int64_t>(5, 0)));
    EXPECT_TRUE(ZoneDistribution::compute({}, {}).empty());
    const ZoneDurations durations =
        ZoneDistribution::compute(std::vector<ZoneSample>{{at(0), 130}}, heartRateBoundaries);
    EXPECT_EQ(durations.size(), 5u);
}

// Part seconds are cut off, not rounded: 2,999 ms gives 2. The list order 7, 3, 1 sets the order
// of the result, and zone 3, which has no duration, gives 0.
TEST(ZoneDistributionTest, SecondsAreWholeAndFollowTheBoundaryList)
{
    const ZoneDurations distribution{{1, std::chrono::milliseconds(2'999)},
                                     {7, std::chrono::seconds(4)}};
    const std::vector<ZoneBoundary> boundaries{{7, 0, 1}, {3, 1, 2}, {1, 2, 3}};
    EXPECT_EQ(ZoneDistribution::toSecondsList(distribution, boundaries),
              (std::vector<std::int64_t>{4, 0, 2}));
}

} // namespace
} // namespace tavrolo::zones
