/*
 * Pins the numeric behaviour of the similarity scorer from the bottom up: first the haversine
 * distance, then the thinning of a track to at most twenty points, then the partial scores and the
 * weighted mean built from them. Most session pairs come from makeSession, where an empty spec
 * stands for a default run, so a table row names just what differs from it. The closing tests fix
 * the direction of the route comparison and the text and map forms of a score.
 */
#include "features/training/similar_sessions/session_similarity_scorer.h"

#include "similar_session_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tavrolo::similar_sessions {
namespace {

using testing::makeSession;
using testing::north;
using testing::SessionSpec;

TEST(HaversineDistanceTest, KnownDistances)
{
    const HaversineDistanceCalculator calculator;

    struct Case
    {
        training::Coordinate a;
        training::Coordinate b;
        double meters;
    };

    // One degree along the equator is a 360th of the circumference, about 111,195 m, and antipodal
    // points lie half a circumference apart. The antipodal rows matter because rounding can lift
    // the haversine term slightly above 1, where an inverse sine or a square root of the remainder
    // turns into NaN.
    const Case cases[] = {
        {{60.0, 25.0}, {60.0, 25.0}, 0.0},
        {{0.0, 0.0}, {0.0, 1.0}, 6'371'000.0 * std::numbers::pi / 180.0},
        {{0.0, 0.0}, {0.0, 180.0}, 6'371'000.0 * std::numbers::pi},
        {{90.0, 0.0}, {-90.0, 0.0}, 6'371'000.0 * std::numbers::pi},
        {{60.0, 25.0}, north({60.0, 25.0}, 1000.0), 1000.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meters);
        const double distance = calculator.calculate(c.a, c.b);
        EXPECT_FALSE(std::isnan(distance));
        EXPECT_NEAR(distance, c.meters, 1e-6);
    }
}

TEST(SampleTrackTest, AtMostTwentyEvenlyPickedPoints)
{
    // Each point carries its own index as latitude, so a sampled latitude tells which input point
    // was picked.
    auto track = [](int n) {
        Track t;
        for (int i = 0; i < n; ++i) {
            t.push_back({static_cast<double>(i), 0.0});
        }
        return t;
    };
    EXPECT_TRUE(sampleTrack({}).empty());
    EXPECT_EQ(sampleTrack(track(1)), track(1));
    EXPECT_EQ(sampleTrack(track(20)), track(20));
    // 45 points over 20 slots give a step of 2.25. Slot 3 falls on 6.75 and takes point 6, slot 19
    // falls on 42.75 and takes point 42, so rounding to nearest would fail here and the last
    // point, 44, is not part of the sample.
    const Track sampled = sampleTrack(track(45));
    ASSERT_EQ(sampled.size(), 20U);
    // floor(i * 2.25)
    EXPECT_EQ(sampled[1].latitude, 2.0);
    EXPECT_EQ(sampled[3].latitude, 6.0);
    EXPECT_EQ(sampled[4].latitude, 9.0);
    EXPECT_EQ(sampled[19].latitude, 42.0);
}

// One target and candidate pair with the partial scores it must give. The overall score is not
// listed, since the test derives it from these values.
struct ScoreCase
{
    const char *name;
    SessionSpec target;
    SessionSpec candidate;
    double type;
    double duration;
    double distance;
    double hr;
    // False when either track is empty; the route then scores 0 and also leaves the weighted mean.
    bool hasRoute;
    double route;
};

TEST(SessionSimilarityScorerTest, PartialScoresAndTheirWeightedMean)
{
    const training::Coordinate start{60.0, 25.0};
    // Differences are measured against the target: 20% for distance and heart rate, 30% for
    // duration. Half the tolerance gives exp(-0.5), as with 1,000 m of 2,000 m or 14 beats of 28;
    // exactly at the tolerance gives exp(-1), as with 1,080 s of 1,080 s; beyond it the score
    // drops to 0. An unknown type or heart rate counts as a neutral 0.5, whereas a zero target
    // distance or two zero durations score 0.
    const ScoreCase cases[] = {
        {"identical", {}, {.id = "c"}, 1, 1, 1, 1, true, 1},
        {"typeIgnoresCase", {}, {.id = "c", .type = "Running"}, 1, 1, 1, 1, true, 1},
        {"otherType", {}, {.id = "c", .type = "cycling"}, 0, 1, 1, 1, true, 1},
        {"emptyTargetType", {.type = ""}, {.id = "c"}, 0.5, 1, 1, 1, true, 1},
        {"distanceTenPercent",
         {},
         {.id = "c", .distance = 11'000.0},
         1,
         1,
         std::exp(-0.5),
         1,
         true,
         1},
        {"distanceBeyondTolerance", {}, {.id = "c", .distance = 12'001.0}, 1, 1, 0, 1, true, 1},
        {"noTargetDistance", {.distance = 0}, {.id = "c"}, 1, 1, 0, 1, true, 1},
        {"durationAtTolerance",
         {},
         {.id = "c", .durationSeconds = 4680},
         1,
         std::exp(-1.0),
         1,
         1,
         true,
         1},
        {"bothDurationsZero",
         {.durationSeconds = 0},
         {.id = "c", .durationSeconds = 0},
         1,
         0,
         1,
         1,
         true,
         1},
        {"noCandidateHr", {}, {.id = "c", .hrAverage = 0}, 1, 1, 1, 0.5, true, 1},
        {"hrBeyondTolerance", {}, {.id = "c", .hrAverage = 169}, 1, 1, 1, 0, true, 1},
        {"hrTenPercent", {}, {.id = "c", .hrAverage = 154}, 1, 1, 1, std::exp(-0.5), true, 1},
        {"routeOneKilometreAway",
         {.track = {start}},
         {.id = "c", .track = {north(start, 1000.0)}},
         1,
         1,
         1,
         1,
         true,
         std::exp(-1.0)},
        {"noCandidateTrack", {}, {.id = "c", .track = {}}, 1, 1, 1, 1, false, 0},
        {"noTargetTrack", {.track = {}}, {.id = "c"}, 1, 1, 1, 1, false, 0},
    };
    const SessionSimilarityScorer scorer;
    for (const ScoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SessionSimilarityScore score =
            scorer.calculateSimilarity(makeSession(c.target), makeSession(c.candidate));
        EXPECT_NEAR(score.typeScore, c.type, 1e-12);
        EXPECT_NEAR(score.durationScore, c.duration, 1e-12);
        EXPECT_NEAR(score.distanceScore, c.distance, 1e-12);
        EXPECT_NEAR(score.hrScore, c.hr, 1e-12);
        EXPECT_EQ(score.hasRouteData, c.hasRoute);
        EXPECT_NEAR(score.routeScore, c.route, 1e-9);
        // The weights add up to 6.5 with a route and to 5.0 without. Dividing by 5.0 keeps a
        // missing track from lowering the result: noCandidateTrack still reaches (2 + 1 + 1.5 +
        // 0.5) / 5 = 1.
        const double expected =
            c.hasRoute
                ? (2.0 * c.type + c.duration + 1.5 * c.distance + 0.5 * c.hr + 1.5 * c.route) / 6.5
                : (2.0 * c.type + c.duration + 1.5 * c.distance + 0.5 * c.hr) / 5.0;
        EXPECT_NEAR(score.overallScore, expected, 1e-9);
        EXPECT_EQ(score.routeWeight, 1.5);
    }
}

TEST(SessionSimilarityScorerTest, RouteComparisonRunsFromTargetToCandidate)
{
    const training::Coordinate start{60.0, 25.0};
    const Track shortTrack = {start};
    const Track longTrack = {start, north(start, 2000.0)};
    const SessionSimilarityScorer scorer;
    EXPECT_NEAR(scorer.routeSimilarity(shortTrack, longTrack), 1.0, 1e-12);
    // Both points of the long track are matched to the single short one, at 0 m and 2,000 m. Their
    // mean of 1,000 m gives exp(-1); averaging the two exponentials instead would give about 0.57.
    // In the other direction the one point has an exact partner, hence 1.0.
    EXPECT_NEAR(scorer.routeSimilarity(longTrack, shortTrack), std::exp(-1.0), 1e-9);
    EXPECT_EQ(scorer.routeSimilarity({}, longTrack), 0.0);
}

TEST(SessionSimilarityScoreTest, TextAndMapForms)
{
    const SessionSimilarityScore score{.overallScore = 0.87654,
                                       .typeScore = 1.0,
                                       .durationScore = 0.368,
                                       .distanceScore = 0.6065,
                                       .hrScore = 0.5,
                                       .routeScore = 0.0,
                                       .hasRouteData = false,
                                       .typeWeight = 2.0,
                                       .durationWeight = 1.0,
                                       .distanceWeight = 1.5,
                                       .hrWeight = 0.5,
                                       .routeWeight = 1.5};
    // The overall score is printed with three decimals and the partial ones with two. The route is
    // printed even though hasRouteData is false.
    EXPECT_EQ(score.toString(),
              "SessionSimilarityScore(overall: 0.877, type: 1.00, duration: 0.37, distance: 0.61, "
              "hr: 0.50, route: 0.00)");
    const auto map = score.toMap();
    // The map has to keep insertion order: sorted by key, hasRouteData would come before
    // overallScore.
    EXPECT_EQ(map.begin().key(), "overallScore");
    EXPECT_EQ(map.size(), 12U);
    EXPECT_EQ(map["hasRouteData"], false);
    EXPECT_EQ(map["routeWeight"], 1.5);
}

} // namespace
} // namespace tavrolo::similar_sessions
