/*
 * Checks the training load scores: TRIMP from heart rate, TSS from power and RSS from pace, plus
 * normalized power and the choice of score for laps and sessions. A score is a running total with
 * one entry per step between samples, stamped with the step's first sample, so the last value is
 * the lap's score. calculateEffortForLap picks a score by sport and can fall back to TRIMP;
 * calculateEffortForSession stores the series in the laps, where getTotalEffortForSession reads
 * the last values.
 */
#include "features/training/effort/training_load_calculator.h"

#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "tests/features/training/sample_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace tavrolo::training {
namespace {

using testing::atSecond;
using testing::constantSeries;
using testing::lapOf;
using testing::seriesAt;

constexpr auto oneHour = std::chrono::seconds(3600);

// The series has to hold at least one entry: on an empty one size() - 1 would wrap around to a
// huge index.
double lastValue(const RealSeries &series)
{
    return series.valueAt(series.size() - 1);
}

TEST(TrainingLoadCalculatorTest, TrimpOfOneMinuteAtMaximumIsOneEntryAtTheFirstSample)
{
    // Heart rate equals the maximum, so the share of the reserve is (180 - 60) / (180 - 60) = 1
    // and one minute gives 1 * 0.64 * e^1.92 = 4.365. The second sample only ends the step and
    // gets no entry.
    const auto heartRate = seriesAt<std::int64_t>({0, 60}, {180, 180});
    const auto series = TrainingLoadCalculator::calculateTRIMP(
        heartRate, 180, 60, TrimpCoefficients::forGender(AthleteGender::male));
    ASSERT_EQ(series.size(), 1U);
    EXPECT_EQ(series.timeAt(0), atSecond(0));
    EXPECT_NEAR(series.valueAt(0), 0.64 * std::exp(1.92), 1e-12);
    EXPECT_NEAR(series.valueAt(0), 4.365, 1e-3);
}

TEST(TrainingLoadCalculatorTest, TrimpCoefficientsFollowGender)
{
    // The third pair is the mean of the other two: (0.64 + 1.09) / 2 = 0.865 and (1.92 + 1.67) / 2
    // = 1.795.
    const struct
    {
        AthleteGender gender;
        double k;
        double y;
    } cases[] = {
        {AthleteGender::male, 0.64, 1.92},
        {AthleteGender::female, 1.09, 1.67},
        {AthleteGender::other, 0.865, 1.795},
    };

    const auto heartRate = seriesAt<std::int64_t>({0, 60}, {190, 190});
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gender));
        const auto series = TrainingLoadCalculator::calculateTRIMP(
            heartRate, 190, 60, TrimpCoefficients::forGender(c.gender));
        EXPECT_NEAR(lastValue(series), c.k * std::exp(c.y), 1e-12);
    }
}

TEST(TrainingLoadCalculatorTest, TrimpOfAnHourAtHalfTheReserve)
{
    // The share of the reserve is (125 - 60) / (190 - 60) = 0.5, so an hour gives 60 * 0.5 * 0.64
    // * e^0.96 = 50.14. It takes 3601 samples to make 3600 steps of one second, hence no entry at
    // second 3600.
    const auto heartRate = constantSeries<std::int64_t>(3601, 1.0, 125);
    const auto series = TrainingLoadCalculator::calculateTRIMP(
        heartRate, 190, 60, TrimpCoefficients::forGender(AthleteGender::male));
    ASSERT_EQ(series.size(), 3600U);
    EXPECT_NEAR(lastValue(series), 50.14, 0.005);
    EXPECT_EQ(series.value(atSecond(3600)), std::nullopt);
}

// Every step is weighted by its own heart rate, whether it repeats, changes or comes back, and
// whether the samples were recorded in time order or not.
TEST(TrainingLoadCalculatorTest, TrimpWeightsEachStepByItsHeartRate)
{
    const auto male = TrimpCoefficients::forGender(AthleteGender::male);
    const std::vector<double> seconds{0, 30, 60, 65, 125, 126, 186, 246, 306, 366};
    // 200 lies above the maximum and 40 below the resting rate, so both ends of the clamp below
    // are used.
    const std::vector<std::int64_t> heartRates{120, 120, 150, 150, 90, 150, 200, 40, 120, 120};
    double sum = 0.0;
    std::vector<double> expected;
    for (std::size_t i = 0; i + 1 < seconds.size(); ++i) {
        // With a reserve of 180 - 60 = 120, a heart rate of 120 gives 0.5 and 150 gives 0.75. A
        // step takes the weight of its first sample, so the last heart rate weighs nothing.
        const double x = std::clamp((static_cast<double>(heartRates[i]) - 60.0) / 120.0, 0.0, 1.0);
        sum += std::floor(seconds[i + 1] - seconds[i]) / 60.0 * x * male.k * std::exp(male.y * x);
        expected.push_back(sum);
    }

    // Reversed and then with two entries swapped, so the order is neither ascending nor plainly
    // descending and a mere reversal would not restore it.
    std::vector<std::size_t> shuffled(seconds.size());
    std::iota(shuffled.begin(), shuffled.end(), std::size_t{0});
    std::reverse(shuffled.begin(), shuffled.end());
    std::swap(shuffled[2], shuffled[7]);
    for (const bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "in time order" : "out of time order");
        IntSeries::Builder builder;
        for (std::size_t k = 0; k < seconds.size(); ++k) {
            const std::size_t i = inOrder ? k : shuffled[k];
            builder.insert(atSecond(seconds[i]), heartRates[i]);
        }
        const IntSeries heartRate = std::move(builder).build();
        // Makes sure that the builder kept the insertion order, or the second round would repeat
        // the first.
        ASSERT_EQ(heartRate.isAscending(), inOrder);
        const auto series = TrainingLoadCalculator::calculateTRIMP(heartRate, 180, 60, male);
        ASSERT_EQ(series.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(series.timeAt(i), atSecond(seconds[i]));
            EXPECT_DOUBLE_EQ(series.valueAt(i), expected[i]);
        }
    }
}

TEST(TrainingLoadCalculatorTest, TrimpClampsHeartRateToTheReserveAndAppliesFallbacks)
{
    const auto male = TrimpCoefficients::forGender(AthleteGender::male);

    // A maximum of 0 turns into 190, so 190 beats per minute is the full reserve. A resting rate
    // of 0 turns into 60, so 60 beats give 0; with a real 0 they would count as a third of the
    // reserve.
    const struct
    {
        const char *name;
        std::int64_t heartRate;
        std::int64_t maximum;
        std::int64_t resting;
        double expected;
    } cases[] = {
        {"below resting counts nothing", 50, 180, 60, 0.0},
        {"above maximum counts as maximum", 200, 180, 60, 0.64 * std::exp(1.92)},
        {"maximum 0 becomes 190", 190, 0, 60, 0.64 * std::exp(1.92)},
        {"resting 0 becomes 60", 60, 180, 0, 0.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto heartRate = seriesAt<std::int64_t>({0, 60}, {c.heartRate, c.heartRate});
        const auto series =
            TrainingLoadCalculator::calculateTRIMP(heartRate, c.maximum, c.resting, male);
        ASSERT_EQ(series.size(), 1U);
        EXPECT_NEAR(series.valueAt(0), c.expected, 1e-12);
    }
    const auto heartRate = seriesAt<std::int64_t>({0, 60}, {150, 150});
    // Equal maximum and resting rates leave no reserve to divide by, and a single sample makes no
    // step; both give an empty series.
    EXPECT_TRUE(TrainingLoadCalculator::calculateTRIMP(heartRate, 60, 60, male).isEmpty());
    EXPECT_TRUE(
        TrainingLoadCalculator::calculateTRIMP(seriesAt<std::int64_t>({0}, {150}), 180, 60, male)
            .isEmpty());
}

TEST(TrainingLoadCalculatorTest, TssOfAnHourAtConstantPower)
{
    // An hour at threshold scores 100. With an FTP of 250 the intensity is 200 / 250 = 0.8, and
    // 0.8 * 0.8 * 100 = 64. An FTP of 0 or below is replaced by a default and scores like 200
    // here.
    const auto power = constantSeries<double>(3601, 1.0, 200.0);

    const struct
    {
        std::int64_t ftp;
        double expected;
    } cases[] = {{200, 100.0}, {250, 64.0}, {0, 100.0}, {-5, 100.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.ftp);
        const auto series = TrainingLoadCalculator::calculateTSS(power, c.ftp, oneHour);
        ASSERT_EQ(series.size(), 3600U);
        EXPECT_NEAR(lastValue(series), c.expected, 1e-9);
    }
}

TEST(TrainingLoadCalculatorTest, TssNeedsTwentyMinutesAndADuration)
{
    // Samples one second apart span one second less than their count: 1200 of them cover 1199 s,
    // just under twenty minutes. A duration below one second also gives nothing, even with an hour
    // of samples, and so does power that is 0 throughout.
    EXPECT_TRUE(TrainingLoadCalculator::calculateTSS(
                    constantSeries<double>(1200, 1.0, 200.0), 200, std::chrono::seconds(1199))
                    .isEmpty());
    EXPECT_FALSE(TrainingLoadCalculator::calculateTSS(
                     constantSeries<double>(1201, 1.0, 200.0), 200, std::chrono::seconds(1200))
                     .isEmpty());
    EXPECT_TRUE(TrainingLoadCalculator::calculateTSS(
                    constantSeries<double>(3601, 1.0, 200.0), 200, std::chrono::milliseconds(999))
                    .isEmpty());
    EXPECT_TRUE(
        TrainingLoadCalculator::calculateTSS(constantSeries<double>(3601, 1.0, 0.0), 200, oneHour)
            .isEmpty());
}

TEST(TrainingLoadCalculatorTest, CumulativeSeriesFollowsTheSampleIntervals)
{
    // Samples cover half the lap's duration, so the series ends at half the total.
    const auto power = constantSeries<double>(1801, 1.0, 200.0);
    const auto series =
        TrainingLoadCalculator::calculateTSS(power, 200, std::chrono::seconds(3600));
    // Each second is worth 100 / 3600 of the score, so 1800 recorded steps reach 50.
    EXPECT_NEAR(lastValue(series), 50.0, 1e-9);
    EXPECT_NEAR(series.valueAt(0), 100.0 / 3600.0, 1e-12);
}

TEST(TrainingLoadCalculatorTest, RssOfAnHourAtThresholdPace)
{
    // The intensity is threshold pace over actual pace, and the score grows with its square. At
    // 250 against 300 it is 0.833, which gives about 69.4. Unlike the FTP for TSS, a missing or
    // zero threshold has no default and gives an empty series.
    const auto pace = constantSeries<double>(3601, 1.0, 300.0);
    EXPECT_NEAR(lastValue(TrainingLoadCalculator::calculateRSS(pace, 300, oneHour)), 100.0, 1e-9);
    EXPECT_NEAR(lastValue(TrainingLoadCalculator::calculateRSS(pace, 250, oneHour)),
                100.0 * (250.0 / 300.0) * (250.0 / 300.0),
                1e-9);
    EXPECT_TRUE(TrainingLoadCalculator::calculateRSS(pace, std::nullopt, oneHour).isEmpty());
    EXPECT_TRUE(TrainingLoadCalculator::calculateRSS(pace, 0, oneHour).isEmpty());
}

TEST(TrainingLoadCalculatorTest, NormalizedPower)
{
    const auto constant = constantSeries<double>(1201, 1.0, 180.0);
    EXPECT_NEAR(*TrainingLoadCalculator::calculateNormalizedPowerPublic(constant), 180.0, 1e-9);
    EXPECT_EQ(TrainingLoadCalculator::calculateNormalizedPowerPublic(
                  constantSeries<double>(1200, 1.0, 180.0)),
              std::nullopt);
    // Sample and hold: 100 W for the first 600 s, 300 W after, sampled every 600 s only.
    const auto sparse = seriesAt<double>({0, 600, 1200}, {100.0, 300.0, 999.0});
    const auto np = TrainingLoadCalculator::calculateNormalizedPowerPublic(sparse);
    ASSERT_TRUE(np.has_value());
    EXPECT_GT(*np, 200.0);
    EXPECT_LT(*np, 300.0);
    // The value at the last sample time is not part of the resampled values.
    const auto denseRise = seriesAt<double>({0, 1200}, {100.0, 5000.0});
    EXPECT_NEAR(*TrainingLoadCalculator::calculateNormalizedPowerPublic(denseRise), 100.0, 1e-9);
}

// Normalized power by its definition: the series held at every whole second, the 30-second
// rolling means from the 30th second on, the fourth root of the mean of their fourth powers.
std::optional<double> normalizedPowerSecondBySecond(const std::vector<std::int64_t> &micros,
                                                    const std::vector<double> &values)
{
    // The samples have to span at least 30 s; otherwise no window forms and the mean below divides
    // by a count of 0.
    const std::int64_t seconds = (micros.back() - micros.front()) / 1'000'000;
    std::vector<double> held;
    std::size_t pointer = 0;
    for (std::int64_t i = 0; i < seconds; ++i) {
        // A loop rather than a single step, as several samples can fall within one second; the
        // latest one at or before the second is held.
        while (pointer + 1 < micros.size()
               && micros[pointer + 1] <= micros.front() + i * 1'000'000) {
            ++pointer;
        }
        held.push_back(values[pointer]);
    }
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t end = 30; end <= held.size(); ++end) {
        double window = 0.0;
        for (std::size_t k = end - 30; k < end; ++k) {
            window += held[k];
        }
        sum += std::pow(window / 30.0, 4.0);
        ++count;
    }
    return std::pow(sum / static_cast<double>(count), 0.25);
}

TEST(TrainingLoadCalculatorTest, NormalizedPowerOfIrregularSamplesFollowsItsDefinition)
{
    // A fixed seed repeats the same rounds on a given standard library. Gaps run from 0.1 to 120
    // s, so one second can hold several samples and one sample can be held over many windows.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> gap(100'000, 120'000'000);
    std::uniform_real_distribution<double> power(0.0, 600.0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::int64_t> micros{1'714'557'600'000'000};
        std::vector<double> values{power(random)};
        while (micros.back() - micros.front() < 2'400'000'000) {
            micros.push_back(micros.back() + gap(random));
            values.push_back(power(random));
        }
        const auto np = TrainingLoadCalculator::calculateNormalizedPowerPublic(micros, values);
        ASSERT_TRUE(np.has_value());
        EXPECT_NEAR(*np, *normalizedPowerSecondBySecond(micros, values), 1e-9 * *np);
    }
}

// A sample stamped millennia after the ride (a broken clock) must not make the score walk
// every second in between: this finishes at once, or not within the test's time limit.
TEST(TrainingLoadCalculatorTest, NormalizedPowerOverAGapOfMillenniaCostsOnlyItsSamples)
{
    std::vector<std::int64_t> micros;
    std::vector<double> values;
    for (std::int64_t second = 0; second <= 1800; ++second) {
        micros.push_back(second * 1'000'000);
        values.push_back(200.0);
    }
    // The 64-bit first factor keeps the whole product in 64 bits, where about 3.2e17 microseconds
    // fits. The last 200 W is held across the gap and the final 0 has no duration, so the result
    // stays 200.
    micros.push_back(std::int64_t{10'000} * 365 * 86'400 * 1'000'000);
    values.push_back(0.0);
    const auto np = TrainingLoadCalculator::calculateNormalizedPowerPublic(micros, values);
    ASSERT_TRUE(np.has_value());
    EXPECT_NEAR(*np, 200.0, 1e-9);
}

TEST(TrainingLoadCalculatorTest, LapScoreFollowsSportAndSamples)
{
    const auto hourOfPower = constantSeries<double>(3601, 1.0, 200.0);
    const auto shortPower = constantSeries<double>(600, 1.0, 200.0);
    const auto hourOfPace = constantSeries<double>(3601, 1.0, 300.0);
    const auto heartRate = seriesAt<std::int64_t>({0, 60}, {180, 180});
    const double trimp = 0.64 * std::exp(1.92);
    AthleteSettings settings;
    settings.ftp = 200;
    settings.maxHeartRate = 180;
    settings.restingHeartRate = 60;
    AthleteSettings withFtpa = settings;
    withFtpa.ftpa = 300;

    // The laps last 3600 s by their own duration, but the short power series spans only 599 s and
    // cannot score TSS. Cycling and running fall back to TRIMP when their own score is empty, and
    // without heart rate nothing is left. Other sports, and the text 2, go by heart rate even with
    // power at hand.
    const struct
    {
        const char *name;
        QString type;
        RealSeries power;
        RealSeries pace;
        IntSeries heartRate;
        AthleteSettings settings;
        std::optional<double> expected;
    } cases[] = {
        {"cycling scores TSS", u"Road Cycling"_qs, hourOfPower, {}, heartRate, settings, 100.0},
        {"short ride falls back to TRIMP",
         u"cycling"_qs,
         shortPower,
         {},
         heartRate,
         settings,
         trimp},
        {"short ride without HR", u"cycling"_qs, shortPower, {}, {}, settings, std::nullopt},
        {"running scores RSS", u"Trail Run"_qs, {}, hourOfPace, heartRate, withFtpa, 100.0},
        {"running without FTPa", u"running"_qs, {}, hourOfPace, heartRate, settings, trimp},
        {"other sport with power", u"Walk"_qs, hourOfPower, hourOfPace, heartRate, withFtpa, trimp},
        {"sport number as text", u"2"_qs, hourOfPower, {}, heartRate, settings, trimp},
        {"nothing usable", u"Swim"_qs, {}, {}, {}, settings, std::nullopt},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LapOptions options;
        options.type = c.type;
        options.powerSamples = c.power;
        options.paceSamples = c.pace;
        options.hrSamples = c.heartRate;
        const auto series =
            TrainingLoadCalculator::calculateEffortForLap(lapOf(3600, options), c.settings);
        if (!c.expected) {
            EXPECT_TRUE(series.isEmpty());
            continue;
        }
        ASSERT_FALSE(series.isEmpty());
        EXPECT_NEAR(lastValue(series), *c.expected, 1e-9);
    }
}

TEST(TrainingLoadCalculatorTest, SessionScoresEveryLapAndTotalsTheirLastValues)
{
    LapOptions ride;
    ride.type = u"cycling"_qs;
    ride.powerSamples = constantSeries<double>(3601, 1.0, 200.0);
    LapOptions heart;
    // At the maximum the share of the reserve is 1 for whatever lower resting rate applies, so the
    // expected TRIMP does not depend on the resting rate left unset below.
    heart.hrSamples = seriesAt<std::int64_t>({0, 60}, {180, 180});
    LapOptions empty;
    const auto session = testing::sessionOf(
        u"cycling"_qs, 3600, {{lapOf(3600, ride), lapOf(60, heart)}, {lapOf(60, empty)}});
    AthleteSettings settings;
    settings.ftp = 200;
    settings.maxHeartRate = 180;

    // The total only reads scores stored in the laps, so before scoring it is 0 and
    // calculateEffortForSession has to run first.
    EXPECT_EQ(TrainingLoadCalculator::getTotalEffortForSession(session), 0.0);
    const auto scored = TrainingLoadCalculator::calculateEffortForSession(session, settings);
    ASSERT_EQ(scored.sessions().size(), 2U);
    EXPECT_EQ(scored.sessions()[0].laps()[0].effortScoreSamples().size(), 3600U);
    EXPECT_EQ(scored.sessions()[0].laps()[1].effortScoreSamples().size(), 1U);
    EXPECT_TRUE(scored.sessions()[1].laps()[0].effortScoreSamples().isEmpty());
    // Only the last values are added, 100 + 4.365; the empty lap adds nothing.
    EXPECT_NEAR(TrainingLoadCalculator::getTotalEffortForSession(scored),
                100.0 + 0.64 * std::exp(1.92),
                1e-9);
}

} // namespace
} // namespace tavrolo::training
