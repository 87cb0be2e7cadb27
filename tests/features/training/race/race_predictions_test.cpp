/*
 * Tests race detection from a session, time prediction between distances, age grading and the
 * comparison of a result with its prediction. They build on each other: a prediction from stored
 * results must agree with the single Riegel formula, and a comparison must carry the percentage
 * that age grading gives. Most checks are tables of inputs with the expected value, where an empty
 * optional or a zero time stands for input that cannot be used. The last test checks a batch
 * calculation against the one-by-one function on generated data.
 */
#include "features/training/race/age_grading.h"
#include "features/training/race/race_auto_detect.h"
#include "features/training/race/race_comparison.h"
#include "features/training/race/riegel_predictor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace tavrolo::race {
namespace {

using namespace std::chrono_literals;
using common::Microseconds;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct DetectCase
{
    const char *name;
    std::optional<double> averageHeartRate;
    Microseconds duration;
    double maxHeartRate;
    double distance;
    // Empty when the session must not be taken for a race.
    std::optional<QString> label;
};

TEST(RaceAutoDetectTest, DistanceAndHeartRateDecide)
{
    // Two rules are probed at their edges. The distance may differ from a race by 3 % inclusive:
    // 5150 m is 150 m off 5000 m and matches, 10400 m is 400 m off 10000 m and does not. The
    // average heart rate must reach 90 % of the maximum inclusive: 180 of 200 passes, 172 of 185
    // is 93 %, and 150 of 185 is 81 % and fails. The rate is judged only when both the average and
    // a maximum are known.
    const DetectCase cases[] = {
        {"10.2 km at 172 of 185 is a 10K", 172.0, 45min, 185, 10200, QStringLiteral("10K")},
        {"at 150 of 185 it is not a race", 150.0, 45min, 185, 10200, std::nullopt},
        {"without heart rate it is a 10K", std::nullopt, 45min, 185, 10200, QStringLiteral("10K")},
        {"without a maximum the average is not judged",
         100.0,
         45min,
         0,
         10200,
         QStringLiteral("10K")},
        {"exactly 90 % of the maximum", 180.0, 45min, 200, 10000, QStringLiteral("10K")},
        {"10.4 km is 4 % off", std::nullopt, 45min, 185, 10400, std::nullopt},
        {"exactly 3 % off still matches", std::nullopt, 20min, 185, 5150, QStringLiteral("5K")},
        {"21.0 km is a half", std::nullopt, 90min, 185, 21000, QStringLiteral("Half")},
        {"a mile is not detected", std::nullopt, 6min, 185, 1609.344, std::nullopt},
        {"16.1 km is 10 miles", std::nullopt, 70min, 185, 16100, QStringLiteral("10 mi")},
        {"42.2 km is a marathon", std::nullopt, 200min, 185, 42200, QStringLiteral("Marathon")},
        {"no duration", std::nullopt, 0min, 185, 10000, std::nullopt},
        {"negative duration", std::nullopt, -5min, 185, 10000, std::nullopt},
        {"no distance", std::nullopt, 45min, 185, 0, std::nullopt},
        {"distance not a number", std::nullopt, 45min, 185, nan, std::nullopt},
        {"infinite distance", std::nullopt, 45min, 185, inf, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            detectRaceFromSession(c.averageHeartRate, c.duration, c.maxHeartRate, c.distance);
        // Stops here on a mismatch, so the label below is read only when both sides have one.
        ASSERT_EQ(result.has_value(), c.label.has_value());
        if (result) {
            EXPECT_EQ(result->distance.labelText(), *c.label);
        }
    }
}

struct RiegelCase
{
    const char *name;
    Microseconds time;
    double from;
    double to;
    // Zero is the answer for input that cannot be used, so callers have to treat it as no
    // prediction.
    Microseconds expected;
};

TEST(RiegelPredictorTest, PredictsToTheMillisecond)
{
    // The time grows with the distance ratio to the power 1.06: from 5 to 10 km, 1200 s * 2^1.06 =
    // 2501.918 s, or 41:41.918. The result is in whole milliseconds even when the distance is
    // unchanged, which is why 1234 us comes back as 1 ms.
    const RiegelCase cases[] = {
        {"5K in 20:00 to 10K", 20min, 5000, 10000, 41min + 41s + 918ms},
        {"5K in 20:00 to a marathon", 20min, 5000, 42195, 3h + 11min + 49s + 321ms},
        {"same distance keeps the time", 20min + 1234us, 5000, 5000, 20min + 1ms},
        {"no time", 0s, 5000, 10000, 0s},
        {"no from-distance", 20min, 0, 10000, 0s},
        {"negative to-distance", 20min, 5000, -1, 0s},
        {"from-distance not a number", 20min, nan, 10000, 0s},
        {"infinite to-distance", 20min, 5000, inf, 0s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(riegelPredict(c.time, c.from, c.to), c.expected);
    }
}

TEST(RiegelPredictorTest, StandardRacesInTableOrder)
{
    // The starting distance is itself in the table, so the 5K entry must return the 20 minutes
    // unchanged.
    const auto predictions = predictStandardRaces(20min, 5000);
    std::vector<QString> labels;
    labels.reserve(predictions.size());
    for (const auto &prediction : predictions) {
        labels.push_back(prediction.label);
    }
    // Checking the labels first fixes the order on which the indices 1, 2 and 5 below depend.
    EXPECT_EQ(labels,
              (std::vector<QString>{QStringLiteral("1 mi"),
                                    QStringLiteral("5K"),
                                    QStringLiteral("10K"),
                                    QStringLiteral("10 mi"),
                                    QStringLiteral("Half"),
                                    QStringLiteral("Marathon")}));
    EXPECT_EQ(predictions[1].time, Microseconds(20min));
    EXPECT_EQ(predictions[2].time, Microseconds(41min + 41s + 918ms));
    EXPECT_EQ(predictions[5].time, Microseconds(3h + 11min + 49s + 321ms));
    // For an unusable time or distance the list is empty, rather than filled with the zero times
    // that riegelPredict returns.
    EXPECT_TRUE(predictStandardRaces(0s, 5000).empty());
    EXPECT_TRUE(predictStandardRaces(20min, 0).empty());
    EXPECT_TRUE(predictStandardRaces(20min, nan).empty());
}

TEST(AgeGradingTest, AgeFactors)
{
    // The factor is 1 up to age 35, then falls by 0.007 a year and stops at 0.5. At 45 that is 1 -
    // 10 * 0.007 = 0.93, and at 106 it is 1 - 71 * 0.007 = 0.503. At 107 the sum would be 0.496,
    // so the lower limit takes over. Negative ages count as young, not as an error.
    const std::pair<int, double> cases[] = {{-3, 1.0},
                                            {0, 1.0},
                                            {30, 1.0},
                                            {35, 1.0},
                                            {36, 0.993},
                                            {45, 0.93},
                                            {106, 0.503},
                                            {107, 0.5},
                                            {200, 0.5}};
    for (const auto &[age, factor] : cases) {
        SCOPED_TRACE(age);
        EXPECT_NEAR(approximateAgeFactor(age), factor, 1e-12);
    }
}

TEST(AgeGradingTest, GradesAgainstTheWorldStandard)
{
    const auto woman = approximateAgeGrading(30, true, 40min, 10000);
    ASSERT_TRUE(woman.has_value());
    // The percentage is the standard time divided by the age-graded time. At 30 the factor is 1,
    // so 2400 s stays as it is, and 73.875 % corresponds to a standard of 1773 s.
    EXPECT_NEAR(woman->percent, 73.875, 1e-9);
    EXPECT_EQ(woman->ageGradedTime, Microseconds(40min));

    // A man of 45: the time counts at 93 %.
    const auto man = approximateAgeGrading(45, false, 40min, 10000);
    ASSERT_TRUE(man.has_value());
    // The graded time is 2400 s * 0.93 = 2232 s, and 1571 / 2232 gives about 70.39 %.
    EXPECT_NEAR(man->percent, 1571.0 / (2400 * 0.93) * 100, 1e-9);
    EXPECT_EQ(man->ageGradedTime, Microseconds(2232s));

    struct Refused
    {
        const char *name;
        int age;
        Microseconds time;
        double distance;
    };

    // Age 0 is refused here although approximateAgeFactor accepts it with a factor of 1. A time of
    // 500 us is above zero but still holds no whole millisecond.
    const Refused refused[] = {
        {"age 0", 0, 40min, 10000},
        {"no time", 30, 0s, 10000},
        {"no distance", 30, 40min, 0},
        {"distance not a number", 30, 40min, nan},
        {"infinite distance", 30, 40min, inf},
        {"under a millisecond", 30, 500us, 10000},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(approximateAgeGrading(c.age, true, c.time, c.distance).has_value());
    }
}

// Sets just what prediction and comparison need here; the other fields keep their defaults.
RaceResult result(const char *id, double distance, Microseconds time)
{
    RaceResult race;
    race.id = QString::fromLatin1(id);
    race.distanceMeters = distance;
    race.time = time;
    return race;
}

TEST(RaceComparisonTest, DifferenceAndAgeGrade)
{
    const RaceResult tenK = result("a", 10000, 40min);
    const auto faster = buildRaceComparison(30, true, Microseconds(41min), tenK);
    // The difference is the actual time minus the predicted one, so a negative value means faster:
    // 40 min - 41 min = -1 min.
    EXPECT_EQ(faster.difference, Microseconds(-1min));
    EXPECT_TRUE(faster.beatPrediction());
    ASSERT_TRUE(faster.ageGradePercent.has_value());
    EXPECT_NEAR(*faster.ageGradePercent, 73.875, 1e-9);

    // An unknown age only removes the age grade; the difference is still worked out.
    const auto slower = buildRaceComparison(std::nullopt, true, Microseconds(39min), tenK);
    EXPECT_EQ(slower.difference, Microseconds(1min));
    EXPECT_FALSE(slower.beatPrediction());
    EXPECT_FALSE(slower.ageGradePercent.has_value());

    const auto unpredicted = buildRaceComparison(30, false, std::nullopt, tenK);
    EXPECT_FALSE(unpredicted.difference.has_value());
    // Without a prediction there is nothing to beat, so the answer is false rather than an error.
    EXPECT_FALSE(unpredicted.beatPrediction());

    const auto zeroPrediction = buildRaceComparison(0, false, Microseconds(0), tenK);
    // A prediction of zero is kept as given but not compared, since 40 minutes against 0 would
    // look like a very slow race. Age 0 likewise leaves the grade empty.
    EXPECT_EQ(zeroPrediction.predicted, Microseconds(0));
    EXPECT_FALSE(zeroPrediction.difference.has_value());
    EXPECT_FALSE(zeroPrediction.ageGradePercent.has_value());
}

/// Two 5K times and a tie, one result without a distance and one without a time, and a 10K.
std::vector<RaceResult> fiveKsAndATenK()
{
    return {
        result("slow 5K", 5000, 22min),
        result("fast 5K", 5000, 20min),
        result("same as fast", 5000, 20min),
        result("no distance", 0, 10min),
        result("no time", 10000, 0s),
        result("the 10K itself", 10000, 30min),
    };
}

TEST(RaceComparisonTest, PredictionFromTheOtherResults)
{
    const std::vector<RaceResult> results = fiveKsAndATenK();
    // Leaving out the 10K leaves three usable 5Ks. The 22-minute one predicts about 45:52 and the
    // two 20-minute ones 41:41.918, and the fastest prediction wins. The entry with no distance
    // must not take part despite its short time.
    EXPECT_EQ(predictRaceTimeFromResults(results, QStringLiteral("the 10K itself"), 10000),
              Microseconds(41min + 41s + 918ms));
    // Without the exclusion the 10K's own time is the fastest.
    EXPECT_EQ(predictRaceTimeFromResults(results, QString(), 10000), Microseconds(30min));
    EXPECT_FALSE(predictRaceTimeFromResults(results, QString(), 0).has_value());
    EXPECT_FALSE(predictRaceTimeFromResults({}, QString(), 10000).has_value());
    // One lacks a distance and the other a time, so a list that is not empty can still give no
    // prediction.
    const std::vector<RaceResult> onlyUnusable = {result("x", 0, 10min), result("y", 5000, 0s)};
    EXPECT_FALSE(predictRaceTimeFromResults(onlyUnusable, QString(), 10000).has_value());
}

TEST(RaceComparisonTest, PredictingEachFromTheOthersMatchesOneByOne)
{
    std::vector<RaceResult> results = fiveKsAndATenK();
    results.insert(results.end(),
                   {
                       result("nan", nan, 30min),
                       result("alone at the marathon", 42195, 3h),
                       result("fast 5K", 5000, 19min), // an id stored twice leaves out both
                   });
    // The fixed seed makes the generator repeat the same sequence, so a failure can be run again.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> pick(0, 5);
    const double distances[] = {1609.344, 5000, 7512.4, 10000, 21097.5, 42195};
    for (int i = 0; i < 200; ++i) {
        results.push_back(result("random", distances[pick(random)], Microseconds(1200s + i * 7s)));
        // The ids wrap at 150, so 0 to 49 each occur twice, often at different distances.
        // Excluding an id must then drop both entries, which a batch that skips only its own index
        // would get wrong.
        results.back().id = QString::number(i % 150);
    }
    const auto batch = predictRaceTimesFromEachOther(results);
    ASSERT_EQ(batch.size(), results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        // The values are compared exactly, so the batch has to round as the single function does
        // and leave the same entries without a prediction. Its output is also in input order, one
        // entry per result.
        EXPECT_EQ(batch[i],
                  predictRaceTimeFromResults(results, results[i].id, results[i].distanceMeters));
    }
}

} // namespace
} // namespace tavrolo::race
