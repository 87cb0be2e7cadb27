/*
 * Tests the readiness arithmetic without a database, from single factor scores up to the inputs
 * and baselines of a range of days. Each available factor is scored on its own, the scores are
 * combined as a weighted mean, and the result gives a level, a recommendation and insight texts.
 * Baselines come from earlier nights and fall back to defaults when the history is too short.
 * Missing values stay empty optionals throughout, so an absent factor is left out instead of
 * counting as zero.
 */
#include "features/wellness/readiness.h"

#include <gtest/gtest.h>

namespace tavrolo::wellness {
namespace {

using common::DateTime;
using C = ReadinessCalculator;

// Eight hours long unless stated, with a fixed sleep score, so tests vary just the values that
// matter to them.
ReadinessNight night(QDate date, std::int64_t hrv, std::int64_t hr, std::int64_t duration = 28'800)
{
    return {.date = date,
            .durationSeconds = duration,
            .hrAverage = hr,
            .hrvAverage = hrv,
            .sleepScore = 85};
}

TEST(ReadinessFactorsTest, EachFactorAtItsBoundaries)
{
    const ReadinessBaselines base{};

    // The cases sit on both sides of each limit. With the default mean of 45, a value of 35 still
    // scores 80 and 25 still scores 60, while one less drops to the next band.
    const struct
    {
        std::optional<std::int64_t> hrv;
        std::optional<int> score;
    } hrvCases[] = {{45, 100}, {35, 80}, {34, 60}, {25, 60}, {24, 40}, {std::nullopt, {}}};

    for (const auto &c : hrvCases)
        EXPECT_EQ(C::scoreHrv(c.hrv, base), c.score) << c.hrv.value_or(-1);

    // A round baseline of 50 makes the cases excesses of 0, 3, 5 and 6 bpm.
    const ReadinessBaselines hrBase{.restingHrMean = 50.0};

    const struct
    {
        std::int64_t hr;
        int score;
    } hrCases[] = {{50, 100}, {53, 85}, {55, 70}, {56, 50}};

    for (const auto &c : hrCases)
        EXPECT_EQ(C::scoreRestingHr(c.hr, hrBase), c.score) << c.hr;

    // The best band runs from 5 to 20 with both ends included. Above it the score falls again, so
    // 20.5 gets the same 80 as 4.9. The lower limits 0, -10 and -20 belong to the better band.
    const struct
    {
        double tsb;
        int score;
    } tsbCases[] = {{5, 100},
                    {20, 100},
                    {20.5, 80},
                    {4.9, 80},
                    {0, 80},
                    {-0.1, 65},
                    {-10, 65},
                    {-10.5, 50},
                    {-20, 50},
                    {-20.5, 35}};

    for (const auto &c : tsbCases)
        EXPECT_EQ(C::scoreTsb(c.tsb), c.score) << c.tsb;

    // 23,400 seconds are 6.5 hours, and the short night takes 80 down to 72. At 25,200 seconds,
    // exactly seven hours, nothing is taken off. A zero duration counts as no sleep data, even
    // with a score present.
    EXPECT_EQ(C::scoreSleep(80, 23'400), 72);
    EXPECT_EQ(C::scoreSleep(80, 25'200), 80);
    EXPECT_EQ(C::scoreSleep(80, 0), std::nullopt);
    EXPECT_EQ(C::scoreSleep(std::nullopt, 25'200), std::nullopt);
}

TEST(ReadinessCombineTest, WeightedMeanOfThePresentFactors)
{
    // The weights are 0.3 for sleep, 0.3 for HRV, 0.2 for resting heart rate and 0.2 for training
    // balance. With all four the sum is 30 + 24 + 17 + 13 = 84; with HRV and balance alone it is
    // (24 + 13) / 0.5 = 74. Confidence is the share of factors present, not of weight, so balance
    // alone gives 0.25 and not 0.2. With no factor the score is a neutral 50 at zero confidence.
    const struct
    {
        ReadinessFactors factors;
        int score;
        double confidence;
        ReadinessLevel level;
    } cases[] = {
        {{.sleep = 100, .hrv = 80, .restingHr = 85, .tsb = 65}, 84, 1.0, ReadinessLevel::optimal},
        {{.hrv = 80, .tsb = 65}, 74, 0.5, ReadinessLevel::good},
        {{}, 50, 0.0, ReadinessLevel::reduced},
        {{.tsb = 35}, 35, 0.25, ReadinessLevel::poor},
    };

    for (const auto &c : cases) {
        const ReadinessCombineResult result = C::combine(c.factors);
        EXPECT_EQ(result.score, c.score);
        EXPECT_EQ(result.confidence, c.confidence);
        EXPECT_EQ(C::levelOf(result.score), c.level);
    }
    EXPECT_EQ(toString(ReadinessLevel::optimal), QStringLiteral("ReadinessLevel.optimal"));
}

TEST(ReadinessInsightsTest, TextsInOrderWithTheirNumbers)
{
    // The numbers in the texts are rounded: -15.6 becomes -16, and 68 against 62.5 is 5.5 bpm,
    // shown as 6.
    EXPECT_EQ(C::generateInsights(34, 68, 23'400, -15.6, 45.0, 10.0, 62.5),
              (QStringList{"HRV is 24% below your baseline, may indicate fatigue",
                           "Short sleep detected (6.5h), consider extra recovery",
                           "Training fatigue is high (TSB -16), accumulated training stress",
                           "Resting HR is 6 bpm above baseline, monitor closely"}));
    // Seven hours and a balance of -15 are exactly on their limits and give no text, so both
    // limits are exclusive.
    EXPECT_TRUE(C::generateInsights(45, 62, 25'200, -15, 45.0, 10.0, 62.0).isEmpty());
}

TEST(ReadinessFromBundleTest, DefaultBaselinesWithALowHrvAndShortSleep)
{
    const ReadinessScore score = readinessFromBundle(
        {.inputs = {.sleepScore = 80, .hrv = 34, .sleepDurationSeconds = 23'400}},
        DateTime::local(2024, 5, 6));
    EXPECT_EQ(score.factors.hrv, 60);
    EXPECT_EQ(score.factors.sleep, 72);
    EXPECT_EQ(score.factors.restingHr, std::nullopt);
    EXPECT_EQ(score.score, 66); // (0.3 × 72 + 0.3 × 60) / 0.6
    EXPECT_EQ(score.level, ReadinessLevel::good);
    EXPECT_EQ(score.recommendation,
              QStringLiteral("Moderate training recommended. Consider 70–80% intensity."));
    // One text for HRV and one for sleep. The absent heart rate and training balance produce none.
    EXPECT_EQ(score.insights.size(), 2);
    EXPECT_EQ(score.insights.front(),
              QStringLiteral("HRV is 24% below your baseline, may indicate fatigue"));
}

TEST(ReadinessBaselinesTest, DefaultsUntilSevenNightsAndAFloorOnTheSpread)
{
    std::vector<ReadinessNight> history;
    for (int i = 0; i < 6; ++i)
        history.push_back(night(QDate(2024, 5, 1 + i), 60, 50));
    // Six nights are one too few: their own values of 60 and 50 are ignored in favour of the
    // defaults.
    EXPECT_EQ(computeBaselines(history), ReadinessBaselines{});
    history.push_back(night(QDate(2024, 5, 7), 60, 57));
    const ReadinessBaselines base = computeBaselines(history);
    EXPECT_EQ(base.hrvMean, 60.0);
    // All seven HRV values are equal, so the true spread is zero. The floor of 1.0 keeps the score
    // bands from collapsing onto the mean.
    EXPECT_EQ(base.hrvStdDev, 1.0);
    // (6 × 50 + 57) / 7 = 51.
    EXPECT_EQ(base.restingHrMean, 51.0);

    // The longer of two nights of a date gives the inputs.
    const ReadinessDayInputs inputs = extractTodayInputs(
        {night(QDate(2024, 5, 8), 40, 0, 10'000), night(QDate(2024, 5, 8), 70, 48, 27'000)},
        QDate(2024, 5, 8));
    // The mean of both nights would be 55 and the first alone 40, so 70 shows that the
    // 27,000-second night was chosen and not blended.
    EXPECT_EQ(inputs.hrv, 70);
    EXPECT_EQ(inputs.restingHr, 48);
    EXPECT_EQ(extractTodayInputs({}, QDate(2024, 5, 8)), ReadinessDayInputs{});
}

TEST(ReadinessBundlesTest, WindowsOfEarlierNightsAndTheLatestTsb)
{
    std::vector<ReadinessNight> nights;
    // Seven nights of 60 ms before the range and one in it; the one of 2024-03-10 is within 30
    // days of 2024-04-08 but not of 2024-04-10.
    nights.push_back(night(QDate(2024, 3, 10), 200, 40));
    // With the March night these make eight, enough to leave the defaults behind. Without it,
    // seven are still enough.
    for (int day = 1; day <= 7; ++day)
        nights.push_back(night(QDate(2024, 4, day), 60, 50));
    nights.push_back(night(QDate(2024, 4, 9), 30, 50));
    // Stamped at noon, while bundles are keyed by midnight, so the value has to be matched by day
    // and not by exact time.
    const std::map<DateTime, double> tsb{{DateTime::local(2024, 4, 8, 12), -12.0}};
    // The end of the range is passed before its start. The end is exclusive, giving the 8th, 9th
    // and 10th of April.
    const auto bundles = buildBundlesForRange(
        nights, DateTime::local(2024, 4, 11), DateTime::local(2024, 4, 8), tsb);
    ASSERT_EQ(bundles.size(), 3U);
    const auto &first = bundles.at(DateTime::local(2024, 4, 8));
    EXPECT_EQ(first.inputs.tsb, -12.0);
    // No night is dated the 8th, and HRV is not carried over from the 7th, unlike the training
    // balance.
    EXPECT_EQ(first.inputs.hrv, std::nullopt);
    // Eight nights of history, one of them 200 ms.
    EXPECT_EQ(first.baselines.hrvMean, (200.0 + 7 * 60) / 8);
    const auto &ninth = bundles.at(DateTime::local(2024, 4, 9));
    EXPECT_EQ(ninth.inputs.hrv, 30);
    EXPECT_EQ(ninth.inputs.tsb, -12.0); // carried from the day before
    const auto &tenth = bundles.at(DateTime::local(2024, 4, 10));
    // The March night is 31 days back and has left the window, while the night of the 9th has
    // entered it. The count stays at eight and the mean falls from 77.5 to 56.25.
    EXPECT_EQ(tenth.baselines.hrvMean, (7 * 60.0 + 30) / 8);
}

TEST(ReadinessBundlesTest, ALongDayIsOneDay)
{
    // 2024-10-27 has 25 hours in Helsinki (the test zone).
    const auto bundles =
        buildBundlesForRange({}, DateTime::local(2024, 10, 28), DateTime::local(2024, 10, 27), {});
    // A step of 24 hours from midnight would land at 23:00 on the same date, still before the end,
    // and add a second bundle.
    ASSERT_EQ(bundles.size(), 1U);
    EXPECT_EQ(bundles.begin()->first, DateTime::local(2024, 10, 27));
    EXPECT_EQ(bundles.begin()->first.hour(), 0);
}

} // namespace
} // namespace tavrolo::wellness
