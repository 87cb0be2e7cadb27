/*
 * Checks the arithmetic of the power curve on small series whose results can be worked out by
 * hand. Samples go through the calculator to give the best mean power per duration; those points
 * feed the fitter for critical power, and model and points together feed the threshold estimate.
 * The sliding window helpers and the sport keys are tested on their own. Nothing here touches a
 * database or a file, and the tests share no state.
 */
#include "features/training/power_curve/power_curve_cp_model_fitter.h"
#include "features/training/power_curve/power_curve_eftp_estimator.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"
#include "features/training/power_curve/power_curve_sport_normalizer.h"
#include "features/training/util/sliding_window_helpers.h"
#include "tests/features/training/sample_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training {
namespace {

using testing::atSecond;
using testing::constantSeries;
using testing::regularSeries;
using testing::seriesAt;

std::vector<PowerCurvePoint> curveOf(const RealSeries &samples)
{
    return PowerCurveMmpCalculator::calculate(
        samples, u"s1"_qs, testing::recordingStart(), u"cycling"_qs);
}

std::vector<std::int64_t> durationsOf(const std::vector<PowerCurvePoint> &points)
{
    std::vector<std::int64_t> durations;
    for (const auto &point : points) {
        durations.push_back(point.durationSeconds);
    }
    return durations;
}

// Gives nullopt when the curve has no point for the duration, which is how the tests see that no
// window was accepted.
std::optional<PowerCurvePoint> pointFor(const std::vector<PowerCurvePoint> &points,
                                        std::int64_t duration)
{
    for (const auto &point : points) {
        if (point.durationSeconds == duration) {
            return point;
        }
    }
    return std::nullopt;
}

// Sets duration and watts, the values the model and threshold tests vary; the rest is filler.
PowerCurvePoint point(std::int64_t duration, double watts)
{
    return PowerCurvePoint{duration, watts, u"cycling"_qs, {}, u"s"_qs, {}};
}

TEST(PowerCurveMmpCalculatorTest, TenMinutesAtOneHertzGivesPointsUpToTenMinutes)
{
    // 601 samples run from second 0 to 600, so the 600 s window just fits and a 1200 s window does
    // not.
    const auto samples = regularSeries<double>(
        601, 1.0, [](std::size_t i) { return 200.0 + static_cast<double>(i % 7); });
    const auto points = curveOf(samples);
    EXPECT_EQ(durationsOf(points), (std::vector<std::int64_t>{5, 15, 30, 60, 120, 300, 600}));
    for (const auto &p : points) {
        EXPECT_EQ(p.sessionId, u"s1"_qs);
        EXPECT_EQ(p.sportType, u"cycling"_qs);
        EXPECT_EQ(p.sessionStartAt, testing::recordingStart());
    }
}

TEST(PowerCurveMmpCalculatorTest, BestWindowMeanAndStart)
{
    // 100 W throughout with a 20 s block of 400 W from second 50.
    const auto samples = regularSeries<double>(
        301, 1.0, [](std::size_t i) { return i >= 50 && i < 70 ? 400.0 : 100.0; });
    // A 5 s window holds 6 samples, as both ends count. Starts 50 to 64 all give 400 W for 5 s,
    // and starts 50 to 54 do for 15 s; the earliest is reported.
    const auto points = curveOf(samples);
    const auto five = pointFor(points, 5);
    ASSERT_TRUE(five);
    EXPECT_DOUBLE_EQ(five->watts, 400.0);
    EXPECT_EQ(five->effortStartAt, atSecond(50));
    const auto fifteen = pointFor(points, 15);
    ASSERT_TRUE(fifteen);
    EXPECT_DOUBLE_EQ(fifteen->watts, 400.0);
    EXPECT_EQ(fifteen->effortStartAt, atSecond(50));
    // 31 samples of which 20 at 400 W.
    const auto thirty = pointFor(points, 30);
    ASSERT_TRUE(thirty);
    EXPECT_NEAR(thirty->watts, (20 * 400.0 + 11 * 100.0) / 31.0, 1e-9);
}

// Seconds 10 to 15 and 60 to 65 each hold exactly the 6 samples of a 5 s window, so both means are
// 500 W and the order alone decides.
TEST(PowerCurveMmpCalculatorTest, EqualWindowsReportTheEarlierOne)
{
    const auto samples = regularSeries<double>(100, 1.0, [](std::size_t i) {
        return (i >= 10 && i < 16) || (i >= 60 && i < 66) ? 500.0 : 0.0;
    });
    const auto five = pointFor(curveOf(samples), 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->effortStartAt, atSecond(10));
}

// Gives the whole seconds from 0 to last, both included, without the missing ones.
std::vector<double> secondsWithout(int last, std::vector<int> missing)
{
    std::vector<double> seconds;
    for (int s = 0; s <= last; ++s) {
        if (std::find(missing.begin(), missing.end(), s) == missing.end()) {
            seconds.push_back(s);
        }
    }
    return seconds;
}

TEST(PowerCurveMmpCalculatorTest, CoverageAndPauses)
{
    // Two rules decide whether a window counts: enough samples and no long pause. The last case
    // isolates the second one: 14 of 16 samples is a greater share than the accepted 5 of 6, yet
    // the step from second 6 to 9 rejects it.
    const struct
    {
        const char *name;
        std::vector<double> seconds;
        std::int64_t duration;
        bool hasPoint;
    } cases[] = {
        {"5 s: six samples of six", secondsWithout(5, {}), 5, true},
        {"5 s: five samples of six", secondsWithout(5, {3}), 5, true},
        {"5 s: four samples of six", secondsWithout(5, {2, 3}), 5, false},
        {"15 s: a pause of exactly 2 s", secondsWithout(15, {7}), 15, true},
        {"15 s: a pause of 3 s", secondsWithout(15, {7, 8}), 15, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples =
            seriesAt<double>(c.seconds, std::vector<double>(c.seconds.size(), 250.0));
        EXPECT_EQ(pointFor(curveOf(samples), c.duration).has_value(), c.hasPoint);
    }
}

TEST(PowerCurveMmpCalculatorTest, PauseExcludesEveryWindowThatSpansIt)
{
    // One hour at 1 Hz, 300 W before a 3 s pause at 1000 s and 200 W after it: no 20-minute
    // window avoids the pause on the 300 W side, so the 1200 s point comes from after it.
    std::vector<double> seconds;
    std::vector<double> watts;
    for (int s = 0; s <= 3600; ++s) {
        // Dropping seconds 1001 and 1002 leaves a step of 3 s between neighbours.
        if (s > 1000 && s < 1003) {
            continue;
        }
        seconds.push_back(s);
        watts.push_back(s <= 1000 ? 300.0 : 200.0);
    }
    const auto points = curveOf(seriesAt<double>(seconds, watts));
    const auto twenty = pointFor(points, 1200);
    ASSERT_TRUE(twenty);
    EXPECT_DOUBLE_EQ(twenty->watts, 200.0);
    EXPECT_EQ(twenty->effortStartAt, atSecond(1003));
    // The recording is exactly 3600 s long, so this window could not avoid the pause.
    EXPECT_FALSE(pointFor(points, 3600).has_value());
}

// What counts as a pause follows the recording's own interval: a 4 s step is normal here, while a
// 3 s step breaks a window at 1 Hz. At these steps there is no 5 s point, so the curve begins at
// 15 s.
TEST(PowerCurveMmpCalculatorTest, SlowerRecordingsStillGiveCurves)
{
    const struct
    {
        double step;
        std::vector<std::int64_t> durations;
    } cases[] = {
        {2.0, {15, 30, 60, 120, 300, 600, 1200, 1800}},
        {4.0, {15, 30, 60, 120, 300, 600, 1200, 1800}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        // The extra sample closes the last interval: 2400 s at 4 s steps need 601 samples.
        const auto count = static_cast<std::size_t>(2400.0 / c.step) + 1;
        EXPECT_EQ(durationsOf(curveOf(constantSeries<double>(count, c.step, 180.0))), c.durations);
    }
}

TEST(PowerCurveMmpCalculatorTest, UnusableSamplesGiveNoCurve)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(curveOf({}).empty());
    // A single sample spans no time, so it cannot fill a window.
    EXPECT_TRUE(curveOf(seriesAt<double>({0}, {300.0})).empty());
    // Negative, NaN and infinite values are all unusable, which leaves nothing to average.
    EXPECT_TRUE(
        curveOf(seriesAt<double>({0, 1, 2, 3, 4, 5}, {-1.0, nan, inf, -inf, -3.0, nan})).empty());
    // Zero watts count.
    EXPECT_FALSE(curveOf(constantSeries<double>(10, 1.0, 0.0)).empty());
}

TEST(PowerCurveMmpCalculatorTest, UnorderedInputIsSortedFirst)
{
    const auto samples =
        seriesAt<double>({5, 4, 3, 2, 1, 0}, {600.0, 500.0, 400.0, 300.0, 200.0, 100.0});
    // Once sorted, second 0 has 100 W and second 5 has 600 W. The window from 0 averages 350 W;
    // the one from 2 would average 450 W but holds 4 of 6 samples, too few to count.
    const auto five = pointFor(curveOf(samples), 5);
    ASSERT_TRUE(five);
    // The window from second 1 holds 5 of the 6 expected samples.
    EXPECT_DOUBLE_EQ(five->watts, 400.0);
    EXPECT_EQ(five->effortStartAt, atSecond(1));
}

TEST(SlidingWindowHelpersTest, SamplingInterval)
{
    // The estimate is the median step between samples, held within 0.5 to 5 s. Steps of 0, 1, 3,
    // 6, 10 are 1, 2, 3, 4, so the median is 2.5. When every step is over 10 s none is left to
    // use, and the result is 1.
    const struct
    {
        const char *name;
        std::vector<double> seconds;
        double expected;
    } cases[] = {
        {"one sample", {0}, 1.0},
        {"median of odd count", {0, 1, 2, 4}, 1.0},
        {"median of even count", {0, 1, 3, 6, 10}, 2.5},
        {"gaps over 10 s ignored", {0, 20, 40}, 1.0},
        {"clamped up", {0, 0.1, 0.2}, 0.5},
        {"clamped down", {0, 8, 16}, 5.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> micros;
        for (const double s : c.seconds) {
            micros.push_back(static_cast<std::int64_t>(s * 1e6));
        }
        EXPECT_DOUBLE_EQ(estimateSamplingInterval(micros), c.expected);
    }
}

TEST(SlidingWindowHelpersTest, PrefixSumsAndPauses)
{
    const std::vector<double> values{1.0, 2.0, 3.0};
    // The leading zero makes the sum of any range one subtraction: the last two values are 6 - 1 =
    // 5.
    EXPECT_EQ(buildPrefixSums(values), (std::vector<double>{0.0, 1.0, 3.0, 6.0}));
    const std::vector<std::int64_t> times{0, 1'000'000, 3'000'000, 6'000'000, 6'500'000};
    // Entry i counts the long steps up to time i, so equal entries at both ends mean no pause
    // between them. The steps are 1, 2, 3 and 0.5 s; with 1.0 just the 3 s step counts, with 4.0
    // none does.
    EXPECT_EQ(buildBadGapPrefix(times, 1.0), (std::vector<std::int64_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(buildBadGapPrefix(times, 4.0), (std::vector<std::int64_t>{0, 0, 0, 0, 0}));
}

TEST(PowerCurveCpModelFitterTest, FitsCriticalPowerAndWorkCapacity)
{
    // The points at 300, 600 and 1200 s lie exactly on watts = 300 + 30000 / seconds. Those at 60
    // and 3600 s do not (the formula gives 800 and about 308), so the exact result shows that they
    // are left out of the fit.
    const std::vector<PowerCurvePoint> points{point(60, 600.0),
                                              point(300, 400.0),
                                              point(600, 350.0),
                                              point(1200, 325.0),
                                              point(3600, 290.0)};
    const auto model = PowerCurveCpModelFitter::fit(points);
    ASSERT_TRUE(model);
    EXPECT_NEAR(model->cp, 300.0, 1e-6);
    EXPECT_NEAR(model->wPrime, 30000.0, 1e-3);
    // The 1200 s point decides: 0.95 * 325 = 308.75.
    EXPECT_NEAR(*PowerCurveEftpEstimator::estimate(model, points), 308.75, 1e-9);
}

TEST(PowerCurveCpModelFitterTest, NoModelWithoutThreeFallingPoints)
{
    // A fit needs three usable points with watts falling as time grows. The zero watts case has
    // three points in range, but one is unusable; the last case has one in range.
    const struct
    {
        const char *name;
        std::vector<PowerCurvePoint> points;
    } cases[] = {
        {"two points", {point(300, 400.0), point(600, 350.0)}},
        {"rising watts", {point(300, 300.0), point(600, 320.0), point(1200, 340.0)}},
        {"zero watts", {point(300, 0.0), point(600, 350.0), point(1200, 325.0)}},
        {"outside 180-1200 s", {point(120, 500.0), point(300, 400.0), point(1800, 300.0)}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerCurveCpModelFitter::fit(c.points), std::nullopt);
    }
}

TEST(PowerCurveEftpEstimatorTest, TwentyMinutesElseModelElseNone)
{
    const std::vector<PowerCurvePoint> withoutTwenty{point(300, 400.0), point(600, 350.0)};
    EXPECT_EQ(PowerCurveEftpEstimator::estimate(std::nullopt, withoutTwenty), std::nullopt);
    // Without a 1200 s point the model supplies it: 300 + 30000 / 1200 = 325 W.
    EXPECT_NEAR(
        *PowerCurveEftpEstimator::estimate(PowerCurveCpModel{300.0, 30000.0}, withoutTwenty),
        0.95 * 325.0,
        1e-9);
    const std::vector<PowerCurvePoint> withTwenty{point(1200, 200.0)};
    // A measured 1200 s point wins over the model, even when it gives less: 0.95 * 200 = 190.
    EXPECT_NEAR(*PowerCurveEftpEstimator::estimate(PowerCurveCpModel{300.0, 30000.0}, withTwenty),
                190.0,
                1e-9);
}

TEST(PowerCurveSportNormalizerTest, SportKeys)
{
    // Case and outer spaces do not matter. Text that matches no known sport, and empty or blank
    // text, gets the key "other" instead of an error.
    const struct
    {
        QString text;
        QString key;
    } cases[] = {
        {u"E-Bike"_qs, u"cycling"_qs},
        {u"Virtual Cycling"_qs, u"cycling"_qs},
        {u" MTB "_qs, u"cycling"_qs},
        {u"Trail_Running"_qs, u"running"_qs},
        {u"jogging"_qs, u"running"_qs},
        {u"Indoor Rowing"_qs, u"rowing"_qs},
        {u"SkiErg"_qs, u"rowing"_qs},
        {u"Mountain Biking"_qs, u"other"_qs},
        {u"Treadmill"_qs, u"other"_qs},
        {u""_qs, u"other"_qs},
        {u"   "_qs, u"other"_qs},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(normalizePowerCurveSportType(c.text), c.key);
    }
}

} // namespace
} // namespace tavrolo::training
