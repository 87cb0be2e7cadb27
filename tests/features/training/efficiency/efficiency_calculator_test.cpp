/*
 * Tests the chain from lap samples to efficiency values: mergeLapSamples joins the laps into one
 * series, EfficiencyCalculator pairs values with heart rates into ratios and averages them, and
 * computeEfficiencyMetricsForSession picks pace, speed or power by sport. Several tests are tables
 * whose cases run through one loop, with the case name in the trace. The direct summary has to
 * agree exactly with the path through built ratio samples, so a change to one path has to be made
 * in the other too.
 */
#include "features/training/efficiency/efficiency_calculator.h"

#include "features/training/efficiency/efficiency_session_calculator.h"
#include "features/training/efficiency/merged_lap_samples.h"
#include "tests/features/training/sample_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace tavrolo::training {
namespace {

using testing::atSecond;
using testing::constantSeries;
using testing::lapOf;
using testing::regularSeries;
using testing::seriesAt;

// Laps that follow one another join up; laps that overlap or come out of order are sorted
// by time, the first lap's value kept on a repeated time.
TEST(MergeLapSamplesTest, JoinsLapsInTimeOrderAndKeepsTheFirstValueOfARepeatedTime)
{
    using Samples = std::vector<std::pair<double, std::int64_t>>;
    // Builds a lap whose heart-rate series holds the given pairs of second and value; the merge is
    // asked for just this series.
    const auto lapWith = [](const Samples &samples) {
        std::vector<double> seconds;
        std::vector<std::int64_t> values;
        for (const auto &[second, value] : samples) {
            seconds.push_back(second);
            values.push_back(value);
        }
        LapOptions options;
        options.hrSamples = seriesAt<std::int64_t>(seconds, values);
        return lapOf(10, options);
    };

    // The nesting is sub-session, then lap, then samples. In the overlapping case the first lap
    // has seconds 0 and 2, the second 1, 2 and 3: second 1 slots in between with value 8, and
    // second 2 keeps the first lap's 2 rather than taking 9.
    const struct
    {
        const char *name;
        std::vector<std::vector<Samples>> lapsPerSubSession;
        Samples merged;
    } cases[] = {
        {"one lap", {{{{0, 1}, {1, 2}}}}, {{0, 1}, {1, 2}}},
        {"laps one after another",
         {{{{0, 1}, {1, 2}}, {}, {{2, 3}}}, {{{5, 4}}}},
         {{0, 1}, {1, 2}, {2, 3}, {5, 4}}},
        {"a lap starting where the last ended",
         {{{{0, 1}, {1, 2}}, {{1, 9}, {2, 3}}}},
         {{0, 1}, {1, 2}, {2, 3}}},
        {"overlapping laps",
         {{{{0, 1}, {2, 2}}, {{1, 8}, {2, 9}, {3, 3}}}},
         {{0, 1}, {1, 8}, {2, 2}, {3, 3}}},
        {"a later lap holding earlier times",
         {{{{4, 1}}}, {{{0, 2}, {1, 3}}}},
         {{0, 2}, {1, 3}, {4, 1}}},
        {"no samples", {{{}, {}}}, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Lap>> laps;
        for (const auto &subSession : c.lapsPerSubSession) {
            laps.emplace_back();
            for (const Samples &samples : subSession)
                laps.back().push_back(lapWith(samples));
        }
        const IntSeries merged = mergeLapSamples<std::int64_t>(
            testing::sessionOf(u"running"_qs, 10, laps), &Lap::hrSamples);
        Samples got;
        for (std::size_t i = 0; i < merged.size(); ++i)
            got.emplace_back(merged.timeAt(i).difference(testing::recordingStart()).count() / 1e6,
                             merged.valueAt(i));
        EXPECT_EQ(got, c.merged);
        EXPECT_TRUE(merged.isAscending());
    }
}

TEST(EfficiencyCalculatorTest, NearestHeartRateWithinTenWholeSeconds)
{
    // At 10.0 both heart rates are 10 s away and the later one, 200, wins; at 9.0 the gaps are 9
    // and 11, so 100 is taken. The gap is cut to whole seconds before the limit of ten applies:
    // 10.9 counts as 10 and still matches, 11 does not.
    const auto heartRate = seriesAt<std::int64_t>({0, 20}, {100, 200});

    const struct
    {
        const char *name;
        double valueAt;
        std::optional<double> heartRate;
    } cases[] = {
        {"exact match", 20.0, 200.0},
        {"tie takes the later sample", 10.0, 200.0},
        {"nearer earlier sample", 9.0, 100.0},
        {"10.9 s after the last counts as 10 s", 30.9, 200.0},
        {"11 s after the last", 31.0, std::nullopt},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = EfficiencyCalculator::buildRatioSamples(
            heartRate, seriesAt<double>({c.valueAt}, {2.0}));
        // A value with no heart rate near enough gives no sample at all instead of one with an
        // empty heart rate.
        if (!c.heartRate) {
            EXPECT_TRUE(samples.empty());
            continue;
        }
        ASSERT_EQ(samples.size(), 1U);
        EXPECT_EQ(samples[0].heartRate, *c.heartRate);
        EXPECT_EQ(samples[0].time, atSecond(c.valueAt));
    }
}

TEST(EfficiencyCalculatorTest, IgnoresNonPositiveValuesAndHeartRates)
{
    // Second 0 drops out because its heart rate is 0, although a heart rate of 150 lies one second
    // away: the nearest sample is chosen first and judged afterwards. Second 1 drops out for its
    // value of 0, which leaves second 2 with 3.0 / 150.
    const auto heartRate = seriesAt<std::int64_t>({0, 1, 2}, {0, 150, 150});
    const auto values = seriesAt<double>({0, 1, 2}, {3.0, 0.0, 3.0});
    const auto samples = EfficiencyCalculator::buildRatioSamples(heartRate, values);
    ASSERT_EQ(samples.size(), 1U);
    EXPECT_EQ(samples[0].time, atSecond(2));
    EXPECT_DOUBLE_EQ(*EfficiencyCalculator::calculateHrPaceFactor(heartRate, values), 3.0 / 150.0);
    EXPECT_EQ(EfficiencyCalculator::calculateHrPaceFactor({}, values), std::nullopt);
}

TEST(EfficiencyCalculatorTest, DecouplingComparesTheHalves)
{
    const auto heartRate = constantSeries<std::int64_t>(4, 1.0, 100);
    // Three ratios are too few to split into halves, yet they still give an average.
    const auto three = seriesAt<double>({0, 1, 2}, {2.0, 2.0, 1.0});
    EXPECT_EQ(EfficiencyCalculator::calculateDecoupling(heartRate, three), std::nullopt);
    EXPECT_TRUE(EfficiencyCalculator::calculateHrPaceFactor(heartRate, three).has_value());
    // The halves give 2 / 100 = 0.02 and 1 / 100 = 0.01; the drop of 0.01 against the first half
    // is 50 %. A positive result means that the ratio fell.
    const auto four = seriesAt<double>({0, 1, 2, 3}, {2.0, 2.0, 1.0, 1.0});
    const auto result = EfficiencyCalculator::calculateDecoupling(heartRate, four);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->firstHalfRatio, 0.02);
    EXPECT_DOUBLE_EQ(result->secondHalfRatio, 0.01);
    EXPECT_DOUBLE_EQ(result->decouplingPercent, 50.0);
}

TEST(EfficiencyCalculatorTest, PaceFromSpeed)
{
    // Pace is 1000 / speed: 4 m/s gives 250 s per kilometre. Speeds of 0 and below are left out,
    // as they have no pace.
    const auto pace = EfficiencyCalculator::buildPaceSamplesFromSpeed(
        seriesAt<double>({0, 1, 2}, {4.0, 0.0, -1.0}));
    ASSERT_EQ(pace.size(), 1U);
    EXPECT_DOUBLE_EQ(pace.valueAt(0), 250.0);
}

// The summary a save takes walks series in time order without keeping ratio samples; it must
// give exactly the values of the samples built and averaged, down to the last bit.
TEST(EfficiencyCalculatorTest, SummaryEqualsTheAveragesOfTheBuiltRatioSamples)
{
    using Entry = std::tuple<double, bool, double>; // second, in UTC, value
    // Entries go in as listed, with their own UTC flag, which lets a case put samples out of order
    // or place a local and a UTC sample at the same instant.
    const auto built = [](const std::vector<Entry> &entries) {
        RealSeries::Builder builder;
        for (const auto &[second, utc, value] : entries)
            builder.insert(atSecond(second).microsecondsSinceEpoch(), utc, value);
        return std::move(builder).build();
    };
    // The cast cuts decimals, so 3.7 becomes 3. NaN and infinity have no defined integer value, so
    // entries used as heart rates have to be finite.
    const auto heartRateOf = [](const RealSeries &series) {
        IntSeries::Builder builder;
        for (std::size_t i = 0; i < series.size(); ++i)
            builder.insert(series.timeAt(i), static_cast<std::int64_t>(series.valueAt(i)));
        return std::move(builder).build();
    };
    const auto wavy = [](std::size_t count, double step, double base, double swing) {
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < count; ++i)
            entries.emplace_back(static_cast<double>(i) * step,
                                 true,
                                 base + swing * std::sin(static_cast<double>(i) / 7.0));
        return entries;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Entry> gappy = wavy(40, 1.0, 3.2, 0.9);
    for (std::size_t i = 5; i < 40; i += 6)
        std::get<2>(gappy[i]) = i % 4 == 1 ? 0.0 : (i % 4 == 3 ? -2.0 : nan);
    std::vector<Entry> zeroHeartRates = wavy(60, 1.0, 140.0, 25.0);
    for (std::size_t i = 0; i < 60; i += 9)
        std::get<2>(zeroHeartRates[i]) = 0.0;
    // Second 0 appears twice, once per clock, so the outcome can depend on how equal instants are
    // ordered.
    const std::vector<Entry> mixedClocks{
        {0, false, 3.1}, {0, true, 2.9}, {1, false, 3.3}, {2, true, 2.7}, {2.5, true, 3.05}};
    const std::vector<Entry> backwards{{9, true, 3.1},
                                       {2, true, 2.2},
                                       {5, true, 2.95},
                                       {1, true, 3.7},
                                       {7, true, 2.4},
                                       {3, true, 3.15}};
    // Zero, negative, infinite and NaN speeds are mixed in below; an infinite speed would give a
    // pace of 1000 / inf = 0, which forms no ratio.
    std::vector<Entry> speeds = wavy(50, 1.0, 3.0, 1.4);
    std::get<2>(speeds[4]) = 0.0;
    std::get<2>(speeds[9]) = -1.0;
    std::get<2>(speeds[13]) = inf;
    std::get<2>(speeds[17]) = nan;

    // The cases aim at the points where the two paths could part: an odd count, where the middle
    // ratio has to fall in the same half; series out of time order; equal instants; and too few or
    // no ratios, where both sides have to be empty alike.
    const struct
    {
        const char *name;
        std::vector<Entry> heartRate;
        std::vector<Entry> values;
        bool paceFromSpeed = false;
    } cases[] = {
        {"an hour at 1 Hz, an odd count",
         wavy(3'601, 1.0, 140.0, 30.0),
         wavy(3'601, 1.0, 3.1, 0.7)},
        {"values between sparse heart rates, some unusable", wavy(9, 7.0, 150.0, 20.0), gappy},
        {"heart rates of 0", zeroHeartRates, wavy(60, 1.0, 240.0, 60.0)},
        {"local and UTC samples at one instant",
         {{0, false, 120}, {0, true, 150}, {2, true, 160}},
         mixedClocks},
        {"values out of time order", wavy(12, 1.0, 145.0, 10.0), backwards},
        {"heart rates out of time order", backwards, wavy(12, 1.0, 3.0, 0.5)},
        {"three ratios, no decoupling", wavy(3, 1.0, 150.0, 5.0), wavy(3, 1.0, 3.0, 0.3)},
        {"no ratio within ten seconds",
         {{0, true, 150}},
         {{30, true, 3.0}, {40, true, 3.1}, {50, true, 2.9}, {60, true, 3.2}}},
        {"pace from speed", wavy(50, 1.0, 150.0, 15.0), speeds, true},
        {"pace from speed out of time order", wavy(12, 1.0, 150.0, 15.0), backwards, true},
        {"no usable speed",
         wavy(5, 1.0, 150.0, 15.0),
         {{0, true, 0.0}, {1, true, -3.0}, {2, true, nan}},
         true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const IntSeries heartRate = heartRateOf(built(c.heartRate));
        const RealSeries values = built(c.values);
        // The long way converts speeds to pace before pairing, while summarizeRatios gets the raw
        // speeds and the flag.
        const auto samples = EfficiencyCalculator::buildRatioSamples(
            heartRate,
            c.paceFromSpeed ? EfficiencyCalculator::buildPaceSamplesFromSpeed(values) : values);
        const EfficiencyRatioSummary expected{EfficiencyCalculator::averageRatio(samples),
                                              EfficiencyCalculator::decouplingOf(samples)};
        // The comparison is exact, without a tolerance: floating-point sums depend on the order of
        // addition, so the summary has to add up the ratios in the same order.
        EXPECT_EQ(EfficiencyCalculator::summarizeRatios(heartRate, values, c.paceFromSpeed),
                  expected);
    }
}

TEST(EfficiencyCalculatorTest, MovingAverageKeepsPointsOfTheLastWindow)
{
    std::vector<DrSeilerDataPoint> points;
    // The window includes its far edge: at 60 the point 60 s earlier still counts, (0 + 30 + 60) /
    // 3 = 30. At 61 that point is 61 s old and drops out.
    for (const double s : {0.0, 30.0, 60.0, 61.0}) {
        points.push_back(DrSeilerDataPoint{atSecond(s), s, s, 2 * s});
    }
    const auto averaged = EfficiencyCalculator::applyMovingAverage(points, 60);
    ASSERT_EQ(averaged.size(), 4U);
    EXPECT_DOUBLE_EQ(averaged[2].powerPercent, 30.0);
    EXPECT_DOUBLE_EQ(averaged[3].powerPercent, (30.0 + 60.0 + 61.0) / 3.0);
    EXPECT_DOUBLE_EQ(averaged[3].hrPercent, 2 * (30.0 + 60.0 + 61.0) / 3.0);
}

TEST(EfficiencyCalculatorTest, RelativeIntensityDecoupling)
{
    // Power is 200 / 250 = 80 % and heart rate 150 / 200 = 75 %; the difference is heart rate
    // minus power, so -5.
    const auto heartRate = constantSeries<std::int64_t>(20, 1.0, 150);
    const auto power = constantSeries<double>(20, 1.0, 200.0);
    const auto result =
        EfficiencyCalculator::calculateDrSeilerDecoupling(heartRate, 200, power, 250.0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->points.size(), 20U);
    EXPECT_DOUBLE_EQ(result->finalPowerPercent, 80.0);
    EXPECT_DOUBLE_EQ(result->finalHrPercent, 75.0);
    EXPECT_DOUBLE_EQ(result->difference, -5.0);

    EXPECT_EQ(EfficiencyCalculator::calculateDrSeilerDecoupling(heartRate, 0, power, 250.0),
              std::nullopt);
    EXPECT_EQ(EfficiencyCalculator::calculateDrSeilerDecoupling(heartRate, 200, power, 0.0),
              std::nullopt);
    const auto nine = constantSeries<double>(9, 1.0, 200.0);
    EXPECT_EQ(EfficiencyCalculator::calculateDrSeilerDecoupling(heartRate, 200, nine, 250.0),
              std::nullopt);
    // Exactly 100 % of the maximum heart rate is outside the kept range.
    EXPECT_EQ(EfficiencyCalculator::calculateDrSeilerDecoupling(heartRate, 150, power, 250.0),
              std::nullopt);
}

TEST(EfficiencySessionCalculatorTest, ValuesBySport)
{
    const auto heartRate = constantSeries<std::int64_t>(10, 1.0, 100);
    const auto pace = constantSeries<double>(10, 1.0, 300.0);
    const auto speed = constantSeries<double>(10, 1.0, 4.0);
    const auto power = constantSeries<double>(10, 1.0, 200.0);

    // The expected numbers reveal the source used: with a heart rate of 100, pace gives 300 / 100
    // = 3.0, a speed of 4 m/s becomes 250 and gives 2.5, and power gives 2.0. Constant series make
    // the decoupling 0. Cycling without power gives nothing even though pace and speed are there;
    // it does not fall back to them.
    const struct
    {
        const char *name;
        QString type;
        IntSeries heartRate;
        RealSeries pace;
        RealSeries speed;
        RealSeries power;
        std::optional<EfficiencyMetrics> expected;
    } cases[] = {
        {"no heart rate", u"running"_qs, {}, pace, speed, power, std::nullopt},
        {"running from pace",
         u"running"_qs,
         heartRate,
         pace,
         speed,
         power,
         EfficiencyMetrics{3.0, std::nullopt, 0.0, 3.0}},
        {"running from speed",
         u"Trail Run"_qs,
         heartRate,
         {},
         speed,
         {},
         EfficiencyMetrics{2.5, std::nullopt, 0.0, 2.5}},
        {"cycling from power",
         u"cycling"_qs,
         heartRate,
         pace,
         {},
         power,
         EfficiencyMetrics{std::nullopt, 2.0, 0.0, std::nullopt}},
        {"cycling without power", u"cycling"_qs, heartRate, pace, speed, {}, std::nullopt},
        {"other sport prefers power",
         u"Rowing"_qs,
         heartRate,
         pace,
         {},
         power,
         EfficiencyMetrics{std::nullopt, 2.0, 0.0, std::nullopt}},
        {"other sport from pace",
         u"Hike"_qs,
         heartRate,
         pace,
         {},
         {},
         EfficiencyMetrics{3.0, std::nullopt, 0.0, 3.0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LapOptions options;
        options.hrSamples = c.heartRate;
        options.paceSamples = c.pace;
        options.speedSamples = c.speed;
        options.powerSamples = c.power;
        const auto session = testing::sessionOf(c.type, 10, {{lapOf(10, options)}});
        EXPECT_EQ(computeEfficiencyMetricsForSession(session), c.expected);
    }
}

TEST(EfficiencySessionCalculatorTest, FirstLapWinsARepeatedTime)
{
    // Both laps have a sample at second 2. The first lap's heart rate of 100 and pace of 300 stay,
    // so three ratios of 3.0 remain, one too few for decoupling. Keeping the second lap's samples
    // as well would raise the count, and mixing the laps would change the factor, as in 300 / 200
    // = 1.5.
    LapOptions first;
    first.hrSamples = constantSeries<std::int64_t>(3, 1.0, 100);
    first.paceSamples = constantSeries<double>(3, 1.0, 300.0);
    LapOptions second;
    second.hrSamples = seriesAt<std::int64_t>({2}, {200});
    second.paceSamples = seriesAt<double>({2}, {600.0});
    const auto session =
        testing::sessionOf(u"running"_qs, 3, {{lapOf(3, first)}, {lapOf(1, second)}});
    const auto metrics = computeEfficiencyMetricsForSession(session);
    ASSERT_TRUE(metrics);
    EXPECT_DOUBLE_EQ(*metrics->hrPaceFactor, 3.0);
    EXPECT_EQ(metrics->decoupling, std::nullopt);
}

} // namespace
} // namespace tavrolo::training
