/*
 * Checks climb detection on elevation profiles, from hand-made stretches with known results to
 * random walks. profile() turns stretches into timed points, and detectClimbs turns points into
 * climbs with distance, gain, grade, category, duration and ascent rate. A climb needs at least
 * 300 m of gain at an average of 3 % or more, and a drop of more than 10 m below its highest point
 * ends it. The last test compares detectClimbs with literalDetectClimbs, a plain statement of the
 * same rules, so a change of a rule has to be made in both.
 */
#include "features/training/climbs/climb_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tavrolo::climbs {
namespace {

using namespace std::chrono_literals;

/// One straight stretch of a profile: its length and how much it rises (negative: falls).
struct Stretch
{
    double length;
    double rise;
};

/// A profile of 100 m steps, one point every 30 s, starting at 100 m altitude.
std::vector<ClimbPoint> profile(const std::vector<Stretch> &stretches)
{
    const common::DateTime start = common::DateTime::utc(2025, 6, 1, 8);
    std::vector<ClimbPoint> points{{0, 100, start}};
    for (const auto &stretch : stretches) {
        // The division is cut to whole steps, and a stretch shorter than 100 m still gets one
        // step, so its rise is not lost and the division by steps below is valid.
        const int steps = std::max(1, static_cast<int>(stretch.length / 100));
        // A copy, not a reference: push_back may reallocate the vector and would leave a reference
        // dangling.
        const ClimbPoint from = points.back();
        for (int step = 1; step <= steps; ++step) {
            const std::size_t index = points.size();
            // Positions are computed from the start of the stretch instead of being summed step by
            // step, which keeps rounding errors from piling up. The time uses the index over the
            // whole profile, so it runs on across stretches.
            points.push_back({from.distance + stretch.length * step / steps,
                              from.elevation + stretch.rise * step / steps,
                              start.add(30s * static_cast<int>(index))});
        }
    }
    return points;
}

struct ExpectedClimb
{
    double distance;
    double gain;
    ClimbCategory category;
};

struct ProfileCase
{
    const char *name;
    std::vector<Stretch> stretches;
    std::vector<ExpectedClimb> climbs;
};

TEST(ClimbDetectionTest, ClimbsAndCategoriesOfProfiles)
{
    // The score is gain squared over ten times the distance, and a limit belongs to the lower
    // category: 400 m over 8 km is 160000 / 80000 = 2, still cat4. The rejected profiles fail one
    // condition each: 299 m over 9.9 km is steep enough but gains too little, and 340 m over 12 km
    // gains enough but averages 2.8 %. A dip is taken off the gain, so 350 - 8 + 350 makes 692.
    const ProfileCase cases[] = {
        {"8 km at +400 m scores exactly 2: cat4",
         {{8000, 400}},
         {{8000, 400, ClimbCategory::Cat4}}},
        {"10 km at +600 m scores 3.6: cat3", {{10000, 600}}, {{10000, 600, ClimbCategory::Cat3}}},
        {"20 km at +1600 m scores 12.8: cat1",
         {{20000, 1600}},
         {{20000, 1600, ClimbCategory::Cat1}}},
        {"score exactly 4 is cat3", {{4000, 400}}, {{4000, 400, ClimbCategory::Cat3}}},
        {"score exactly 8 is cat2", {{2000, 400}}, {{2000, 400, ClimbCategory::Cat2}}},
        {"score exactly 16 is cat1", {{4000, 800}}, {{4000, 800, ClimbCategory::Cat1}}},
        {"score above 16 is hc", {{10000, 1300}}, {{10000, 1300, ClimbCategory::Hc}}},
        {"300 m at exactly 3 % is kept", {{10000, 300}}, {{10000, 300, ClimbCategory::Cat4}}},
        {"299 m is not kept", {{9900, 299}}, {}},
        {"280 m at 10 % is not kept", {{2800, 280}}, {}},
        {"below 3 % is not kept", {{12000, 340}}, {}},
        {"flat", {{20000, 0}}, {}},
        {"descent only", {{10000, -600}}, {}},
        {"a dip of 8 m keeps one climb",
         {{6000, 350}, {100, -8}, {6000, 350}},
         {{12100, 692, ClimbCategory::Cat3}}},
        {"a dip of exactly 10 m keeps one climb",
         {{6000, 350}, {100, -10}, {6000, 350}},
         {{12100, 690, ClimbCategory::Cat3}}},
        {"a dip of 11 m splits it",
         {{6000, 350}, {100, -11}, {6000, 350}},
         {{6000, 350, ClimbCategory::Cat3}, {6000, 350, ClimbCategory::Cat3}}},
        {"after a split the first part must qualify alone",
         {{5000, 250}, {100, -11}, {6000, 350}},
         {{6000, 350, ClimbCategory::Cat3}}},
        // A flat lead-in belongs to the climb: no point of it is higher than the start.
        {"the climb runs from the start to the peak before a descent",
         {{1000, 0}, {8000, 400}, {3000, -300}},
         {{9000, 400, ClimbCategory::Cat4}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto climbs = detectClimbs(profile(c.stretches));
        ASSERT_EQ(climbs.size(), c.climbs.size());
        for (std::size_t i = 0; i < climbs.size(); ++i) {
            EXPECT_NEAR(climbs[i].distance, c.climbs[i].distance, 1e-6);
            EXPECT_NEAR(climbs[i].elevationGain, c.climbs[i].gain, 1e-6);
            EXPECT_NEAR(
                climbs[i].averageGrade, c.climbs[i].gain / c.climbs[i].distance * 100, 1e-9);
            EXPECT_EQ(climbs[i].category, c.climbs[i].category);
        }
    }
}

TEST(ClimbDetectionTest, DurationAndAscentRateComeFromTheTimes)
{
    // 80 steps of 30 s: 40 minutes for 400 m.
    const auto climbs = detectClimbs(profile({{8000, 400}}));
    ASSERT_EQ(climbs.size(), 1U);
    EXPECT_EQ(climbs[0].duration, std::chrono::microseconds(40min));
    ASSERT_TRUE(climbs[0].ascentRate.has_value());
    // 400 m in two thirds of an hour is 600 m per hour.
    EXPECT_DOUBLE_EQ(*climbs[0].ascentRate, 600.0);
}

TEST(ClimbDetectionTest, AClimbThatTookNoTimeHasNoAscentRate)
{
    auto points = profile({{8000, 400}});
    for (auto &point : points) {
        // Equal times make the duration zero, and a rate would divide by it. The climb itself is
        // still found, since distance and elevation decide that.
        point.time = points.front().time;
    }
    const auto climbs = detectClimbs(points);
    ASSERT_EQ(climbs.size(), 1U);
    EXPECT_EQ(climbs[0].duration, std::chrono::microseconds(0));
    EXPECT_FALSE(climbs[0].ascentRate.has_value());
}

TEST(ClimbDetectionTest, BadProfilesGiveClearResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(detectClimbs({}).empty());
    // An empty list of stretches still yields the starting point, so this covers a single point,
    // which cannot form a climb.
    EXPECT_TRUE(detectClimbs(profile({})).empty());

    // Unusable points are left out; the rest still climbs.
    auto spoiled = profile({{8000, 400}});
    // The spoiled points lie inside the climb, so start and peak remain and the full 400 m must
    // come out. If the point at minus infinity were kept, it would count as a deep dip and split
    // the climb.
    spoiled[10].elevation = nan;
    spoiled[20].distance = inf;
    spoiled[30].elevation = -inf;
    const auto climbs = detectClimbs(spoiled);
    ASSERT_EQ(climbs.size(), 1U);
    EXPECT_DOUBLE_EQ(climbs[0].elevationGain, 400);

    // Points handed over out of time order are put in order.
    auto shuffled = profile({{8000, 400}});
    // A fixed seed makes the shuffle repeatable. Points are 30 s apart, so their times are
    // distinct and allow a single order.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    EXPECT_EQ(detectClimbs(shuffled), detectClimbs(profile({{8000, 400}})));
}

/// The climb scan exactly as described: one forward scan per start point.
std::vector<DetectedClimb> literalDetectClimbs(const std::vector<ClimbPoint> &points)
{
    std::vector<DetectedClimb> climbs;
    const std::size_t n = points.size();
    std::size_t i = 0;
    // The size is tested first because n - 1 on an unsigned zero would wrap round to a huge
    // number.
    while (n >= 2 && i < n - 1) {
        std::size_t peak = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            // Strictly greater, so on a plateau the peak stays at its first point and the flat
            // part does not lengthen the climb.
            if (points[j].elevation > points[peak].elevation) {
                // The drop is measured from the highest point so far, not from the previous one,
                // so several small descents add up. Exactly 10 m does not end the scan.
                peak = j;
            } else if (points[j].elevation < points[peak].elevation - 10) {
                break;
            }
        }
        const double distance = points[peak].distance - points[i].distance;
        const double gain = points[peak].elevation - points[i].elevation;
        const double grade = distance > 0 ? gain / distance * 100 : 0;
        if (peak > i && distance > 0 && gain >= 300 && grade >= 3) {
            const double score = gain * gain / (distance * 10);
            const ClimbCategory category = score > 16  ? ClimbCategory::Hc
                                           : score > 8 ? ClimbCategory::Cat1
                                           : score > 4 ? ClimbCategory::Cat2
                                           : score > 2 ? ClimbCategory::Cat3
                                                       : ClimbCategory::Cat4;
            DetectedClimb climb{distance, gain, grade, category, std::nullopt, {}};
            climb.duration = points[peak].time.difference(points[i].time);
            const double hours =
                static_cast<double>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(climb.duration).count())
                / 3'600'000.0;
            if (hours > 0) {
                climb.ascentRate = gain / hours;
            }
            climbs.push_back(climb);
        }
        // The next scan starts at the peak even when the climb was too small to keep, so the
        // points before that peak are not tried again as starts. Where nothing rises from i,
        // moving on by one keeps the loop from standing still.
        i = peak > i ? peak : i + 1;
    }
    return climbs;
}

TEST(ClimbDetectionTest, AgreesWithTheLiteralScanOnRandomProfiles)
{
    // The seed fixes the engine's numbers, but the standard leaves the algorithms of the
    // distributions open, so profiles can differ between standard libraries. That does no harm
    // here, as two results are compared and no fixed values.
    std::mt19937 random(20251217);
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        // Mountainous random walks with plateaus, so ties, dips near 10 m and long climbs occur.
        std::uniform_int_distribution<int> kind(0, 9);
        // Even runs rise by 4 m per step on average and favour long climbs; odd runs rise by 0.5 m
        // and are mostly ups and downs.
        std::normal_distribution<double> step(run % 2 == 0 ? 4.0 : 0.5, 6.0);
        std::vector<ClimbPoint> points;
        const common::DateTime start = common::DateTime::utc(2025, 6, 1);
        double elevation = 200;
        const int count = 50 + run * 10;
        for (int i = 0; i < count; ++i) {
            if (kind(random) > 1) {
                // Rounding to whole metres makes equal heights and drops of exactly 10 m likely,
                // the places where a strict and a non-strict comparison differ.
                elevation += std::round(step(random));
            }
            points.push_back({i * 50.0, elevation, start.add(std::chrono::seconds(i * 10))});
        }
        // Compared without a tolerance, so detectClimbs has to agree on the computed numbers as
        // well as on the choice of climbs.
        EXPECT_EQ(detectClimbs(points), literalDetectClimbs(points));
    }
}

} // namespace
} // namespace tavrolo::climbs
