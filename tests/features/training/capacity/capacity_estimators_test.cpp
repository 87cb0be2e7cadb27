/*
 * Checks the separate estimators for threshold pace, threshold heart rate and VO2max on synthetic
 * series, then the two steps that follow an estimate: the detector compares it with the athlete's
 * settings, and the notifier collects the changes and signals them. The estimators are static
 * functions that return an empty optional when the input is too short, too sparse or unusable, so
 * callers have to test the result. The series are regular in time, which lets the expected numbers
 * be worked out by hand.
 */
#include "features/training/capacity/capacity_estimators.h"

#include "features/training/capacity/threshold_change_detector.h"
#include "features/training/capacity/threshold_change_notifier.h"
#include "tests/features/training/sample_builders.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::training {
namespace {

using testing::constantSeries;
using testing::regularSeries;

TEST(FtpaEstimatorTest, SteadyRunAndFastestTwentyMinutes)
{
    // Threshold pace is the fastest 20-minute pace times 1.05: 300 gives 315, and in the split run
    // below the last 1200 s at 280 give 294. The 900 samples cover less than 20 minutes and yield
    // nothing, as do an empty series and a pace of zero.
    EXPECT_EQ(FtpaEstimator::estimate(constantSeries<double>(1801, 1.0, 300.0)), 315);
    // 25 minutes at 320 s/km, then 20 minutes at 280 s/km.
    const auto negativeSplit =
        regularSeries<double>(2701, 1.0, [](std::size_t i) { return i < 1500 ? 320.0 : 280.0; });
    EXPECT_EQ(FtpaEstimator::estimate(negativeSplit), 294);
    EXPECT_EQ(FtpaEstimator::estimate(constantSeries<double>(900, 1.0, 300.0)), std::nullopt);
    EXPECT_EQ(FtpaEstimator::estimate({}), std::nullopt);
    EXPECT_EQ(FtpaEstimator::estimate(constantSeries<double>(1801, 1.0, 0.0)), std::nullopt);
}

TEST(LthrEstimatorTest, SecondHalfOfALongSession)
{
    const auto halves = regularSeries<std::int64_t>(
        2401, 1.0, [](std::size_t i) { return i < 1200 ? std::int64_t{140} : std::int64_t{160}; });
    EXPECT_EQ(LthrEstimator::estimateFromSession(halves, std::chrono::minutes(40)), 160);
    const auto short25 = constantSeries<std::int64_t>(1500, 1.0, 150);
    EXPECT_EQ(LthrEstimator::estimateFromSession(short25, std::chrono::minutes(25)), std::nullopt);
    // 199 samples are rejected although the session lasts 40 minutes; the 200-sample case of the
    // next test is accepted, so together they fix the minimum count.
    const auto few = constantSeries<std::int64_t>(199, 10.0, 150);
    EXPECT_EQ(LthrEstimator::estimateFromSession(few, std::chrono::minutes(40)), std::nullopt);
    EXPECT_EQ(LthrEstimator::estimateFromMaxHr(190), 166);
}

/// `count` heart-rate samples at `micros(index)` after the recording's start, valued by
/// `value(index)`; inserted latest first when `outOfOrder`.
IntSeries heartRateAt(std::size_t count,
                      const std::function<std::int64_t(std::size_t)> &micros,
                      const std::function<std::int64_t(std::size_t)> &value,
                      bool outOfOrder)
{
    const std::int64_t start = testing::recordingStart().microsecondsSinceEpoch();
    IntSeries::Builder builder;
    for (std::size_t n = 0; n < count; ++n) {
        // Latest first means that with 201 samples n = 0 inserts index 200 and n = 200 inserts
        // index 0. Time and value both depend on i, so the two orders hold the same samples.
        const std::size_t i = outOfOrder ? count - 1 - n : n;
        builder.insert(start + micros(i), true, value(i));
    }
    return std::move(builder).build();
}

TEST(LthrEstimatorTest, TheSecondHalfIsFoundInAnyInsertionOrder)
{
    struct Case
    {
        const char *name;
        std::size_t count;
        std::function<std::int64_t(std::size_t)> micros;
        std::function<std::int64_t(std::size_t)> value;
        std::optional<std::int64_t> lthr;
    };

    // The expected values react to a shift of one sample. With the midpoint at 100 s, letting in
    // sample 99 would pull 200 down to 199. In the millisecond case samples 99 to 199 give (255 +
    // 100 x 150) / 101, rounded to 151; without sample 99 it would be 150. In the rise, samples
    // 1200 to 2399 run from 140 to 159, whose mean of 149.5 rounds up to 150.
    const auto everySecond = [](std::size_t i) { return static_cast<std::int64_t>(i) * 1'000'000; };
    const Case cases[] = {
        {"the midpoint on a sample",
         201,
         everySecond,
         [](std::size_t i) { return i < 100 ? std::int64_t{100} : std::int64_t{200}; },
         200},
        // 0 to 198.5 ms: the span is halved in whole milliseconds, so the half starts at 99 ms
        // (sample 99), not at 99.25 ms.
        {"the midpoint in whole milliseconds",
         200,
         [](std::size_t i) { return i < 199 ? static_cast<std::int64_t>(i) * 1000 : 198'500; },
         [](std::size_t i) { return i == 99 ? std::int64_t{255} : std::int64_t{150}; },
         151},
        {"a rise through the session",
         2400,
         everySecond,
         [](std::size_t i) { return static_cast<std::int64_t>(120 + i / 60); },
         150},
        {"a flat session", 300, everySecond, [](std::size_t) { return std::int64_t{143}; }, 143},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool outOfOrder : {false, true}) {
            SCOPED_TRACE(outOfOrder ? "inserted latest first" : "inserted in time order");
            const IntSeries samples = heartRateAt(c.count, c.micros, c.value, outOfOrder);
            ASSERT_EQ(samples.size(), c.count);
            // Proves that building keeps the insertion order; if it sorted the samples, the
            // out-of-order pass would test nothing new.
            ASSERT_EQ(samples.isAscending(), !outOfOrder);
            // The session length stays at 40 minutes even for a recording of 200 s: it satisfies
            // the length requirement, while the midpoint comes from the times of the samples.
            EXPECT_EQ(LthrEstimator::estimateFromSession(samples, std::chrono::minutes(40)),
                      c.lthr);
        }
    }
}

TEST(Vo2MaxEstimatorTest, FromThresholdPaceAndRecentSessions)
{
    EXPECT_NEAR(*Vo2MaxEstimator::estimateFromFtpa(300), 36.01, 0.005);
    EXPECT_EQ(Vo2MaxEstimator::estimateFromFtpa(0), std::nullopt);
    const std::vector<double> four{50, 52, 48, 51};
    // This is the median, (50 + 51) / 2; the mean would be 50.25.
    EXPECT_DOUBLE_EQ(*Vo2MaxEstimator::estimateFromRecentSessions(four), 50.5);
    const std::vector<double> twelve{90, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Not all twelve values count: their median would be 6.5, while ten of them, such as 1 to 10,
    // give 5.5.
    EXPECT_DOUBLE_EQ(*Vo2MaxEstimator::estimateFromRecentSessions(twelve), 5.5);
    EXPECT_EQ(Vo2MaxEstimator::estimateFromRecentSessions({}), std::nullopt);
}

TEST(ThresholdChangeDetectorTest, ChangesOfFivePercentOrMore)
{
    // The change is measured against the setting, and the limit itself counts: 15 / 300 is exactly
    // 5 %. A setting of 0 allows no percentage, so there a differing estimate counts as a change
    // and an equal one does not. Without a setting there is nothing to compare.
    const struct
    {
        const char *name;
        std::optional<std::int64_t> ftpaSetting;
        std::optional<std::int64_t> ftpaEstimate;
        std::optional<std::int64_t> lthrSetting;
        std::optional<std::int64_t> lthrEstimate;
        std::size_t changes;
    } cases[] = {
        {"estimate 316 against 300 (5.3 %)", 300, 316, {}, {}, 1},
        {"estimate 314 against 300 (4.7 %)", 300, 314, {}, {}, 0},
        {"estimate 280 against 300 (-6.7 %)", 300, 280, {}, {}, 1},
        {"exactly 5 %", 300, 315, {}, {}, 1},
        {"estimate 300 against 316 (-5.1 %)", 316, 300, {}, {}, 1},
        {"estimate 300 against 314 (-4.5 %)", 314, 300, {}, {}, 0},
        {"setting absent", {}, 400, {}, {}, 0},
        {"LTHR setting 0", {}, {}, 0, 160, 1},
        {"both 0", {}, {}, 0, 0, 0},
        {"two changes", 300, 330, 150, 170, 2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AthleteSettings settings;
        settings.ftpa = c.ftpaSetting;
        settings.lthr = c.lthrSetting;
        CapacityEstimationResult result{c.ftpaEstimate, c.lthrEstimate, std::nullopt};
        EXPECT_EQ(ThresholdChangeDetector::detect(settings, result).size(), c.changes);
    }
    AthleteSettings settings;
    settings.vo2max = 50.0;
    EXPECT_EQ(ThresholdChangeDetector::detect(settings, {std::nullopt, std::nullopt, 53.0}).size(),
              1U);
}

TEST(ThresholdChangeNotifierTest, AppendsAndNotifies)
{
    ThresholdChangeNotifier notifier;
    // A QSignalSpy records emissions from its construction on, so it has to exist before the first
    // addChanges.
    QSignalSpy spy(&notifier, &ThresholdChangeNotifier::changed);
    notifier.addChanges({});
    EXPECT_EQ(spy.count(), 0);
    notifier.addChanges({ThresholdChange{}, ThresholdChange{}});
    notifier.addChanges({ThresholdChange{}});
    // One signal per non-empty batch, not per change: batches of two and one give two signals but
    // three stored changes.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(notifier.changes().size(), 3U);
}

} // namespace
} // namespace tavrolo::training
