/*
 * Checks how a session's positions and sample series become coloured map polylines, from a single
 * colour lookup up to whole sessions. The first tests pin the steps one by one: the colour of a
 * normalised value, the nearest sample in time, the order by time and the value range of a
 * session. The later ones pass built sessions to buildIntensityPolylines and compare the number of
 * pieces, their colours and their end points. Positions and samples are both placed by second, so
 * a sample at second 1 belongs to the position at second 1.
 */
#include "screens/training/map/intensity_polylines.h"

#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::training_map {
namespace {

using training::IntSeries;
using training::LapOptions;
using training::RealSeries;
using training::testing::atSecond;
using training::testing::lapOf;
using training::testing::seriesAt;
using training::testing::sessionOf;

const RealColor blue = RealColor::fromArgb(0xFF2196F3);
const RealColor green = RealColor::fromArgb(0xFF4CAF50);
const RealColor orange = RealColor::fromArgb(0xFFFF9800);
const RealColor red = RealColor::fromArgb(0xFFD32F2F);
const RealColor grey = RealColor::fromArgb(missingIntensityArgb);

/// Positions every second along a meridian, one per offset.
training::PositionSeries positionsAt(const std::vector<double> &seconds)
{
    std::vector<training::Coordinate> points;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        // Each point lies 0.001 degrees north of the one before, so no two coincide: three seconds
        // give latitudes 60.000, 60.001 and 60.002.
        points.push_back({60.0 + static_cast<double>(i) * 0.001, 25.0});
    }
    return seriesAt(seconds, points);
}

LapOptions lapWithPositions(const std::vector<double> &seconds)
{
    LapOptions options;
    options.positionSamples = positionsAt(seconds);
    return options;
}

std::int64_t microsAt(double seconds)
{
    // Goes through atSecond so that hand-made samples and expected times share the time base of
    // the series under test.
    return atSecond(seconds).microsecondsSinceEpoch();
}

TEST(IntensityPolylinesTest, NormalisedValuesLandOnTheGradientStops)
{
    const auto &gradient = unifiedIntensityGradient();

    // The stops lie at 0, 1/3, 2/3 and 1. Values outside that span take the nearest end colour and
    // NaN takes the low one. 0.5 is halfway between 1/3 and 2/3, hence the even mix of green and
    // orange.
    const struct
    {
        double t;
        RealColor expected;
    } cases[] = {
        {-1.0, blue},
        {0.0, blue},
        {1.0 / 3.0, green},
        {2.0 / 3.0, orange},
        {1.0, red},
        {2.0, red},
        {0.5, lerpColor(green, orange, 0.5)},
        {std::nan(""), blue},
    };

    for (const auto &c : cases) {
        const auto color = colorForNormalizedIntensity(gradient, c.t);
        // Thirds have no exact binary form, so the channels are compared with a tolerance.
        EXPECT_NEAR(color.red, c.expected.red, 1e-12) << c.t;
        EXPECT_NEAR(color.green, c.expected.green, 1e-12) << c.t;
        EXPECT_NEAR(color.blue, c.expected.blue, 1e-12) << c.t;
    }
}

TEST(IntensityPolylinesTest, TwoStopGradientInterpolatesStraight)
{
    // Without middle colours the mix runs straight from low to high: 0.25 of the way from 0 to 1
    // is 0.25, and the first component stays 1 because both ends have 1.
    const IntensityColorGradient plain{RealColor{1, 0, 0, 0}, RealColor{1, 1, 1, 1}, {}};
    EXPECT_EQ(colorForNormalizedIntensity(plain, 0.25), (RealColor{1, 0.25, 0.25, 0.25}));
}

TEST(IntensityPolylinesTest, DefaultGradientsCoverEverySourceButNone)
{
    const auto &gradients = defaultIntensityColorGradients();
    EXPECT_EQ(gradients.size(), 6U);
    EXPECT_FALSE(gradients.contains(IntensitySource::none));
    EXPECT_EQ(gradients.at(IntensitySource::pace).highColor, red);
}

TEST(IntensityPolylinesTest, NearestSampleTiesGoToTheEarlierSample)
{
    const std::vector<IntensitySample> samples{
        {microsAt(0), 10}, {microsAt(10), 20}, {microsAt(20), 30}};

    // The samples lie at 0, 10 and 20 s. Second 5 is equally far from the first two and takes the
    // earlier value 10, while second 6 is nearer to 10 s and takes 20. Times outside the samples
    // take the end value, even 99, which is 79 s past the last one.
    const struct
    {
        double second;
        double expected;
    } cases[] = {
        {-5, 10}, {0, 10}, {4, 10}, {5, 10}, {6, 20}, {10, 20}, {15, 20}, {16, 30}, {99, 30}};

    for (const auto &c : cases) {
        EXPECT_EQ(nearestIntensitySample(samples, microsAt(c.second)), c.expected) << c.second;
    }
    EXPECT_EQ(nearestIntensitySample({}, microsAt(0)), std::nullopt);
}

TEST(IntensityPolylinesTest, SortedSamplesOrderAnySeriesByTime)
{
    // The integer series comes out as doubles, so whole-number and fractional series share one
    // sample type. Second 1 moves to the front with its value 10 and second 5 to the end.
    const auto sorted = sortedIntensitySamples(seriesAt<std::int64_t>({5, 1, 3}, {50, 10, 30}));
    ASSERT_EQ(sorted.size(), 3U);
    EXPECT_EQ(sorted[0].value, 10.0);
    EXPECT_EQ(sorted[2].micros, microsAt(5));
}

TEST(IntensityPolylinesTest, SessionRangeCoversEveryLapAndSkipsNaN)
{
    LapOptions first = lapWithPositions({0, 1});
    // The NaN has to be left out before the range is taken, since comparisons with NaN are false
    // and could spoil the minimum or maximum. What remains is 2, 5 and 1 over both sub-sessions,
    // so the range is 1 to 5.
    first.speedSamples = seriesAt<double>({0, 1}, {2.0, std::nan("")});
    LapOptions second = lapWithPositions({2, 3});
    second.speedSamples = seriesAt<double>({2, 3}, {5.0, 1.0});
    const auto session = sessionOf("running", 4, {{lapOf(2, first)}, {lapOf(2, second)}});
    EXPECT_EQ(sessionIntensityRange(session, IntensitySource::speed),
              (IntensityRange{1.0, 5.0, true}));
    // A source without samples, one with nothing but NaN and the source none all give the default
    // range.
    EXPECT_EQ(sessionIntensityRange(session, IntensitySource::power), IntensityRange{});
    LapOptions onlyNaN = lapWithPositions({0, 1});
    onlyNaN.powerSamples = seriesAt<double>({0}, {std::nan("")});
    EXPECT_EQ(sessionIntensityRange(sessionOf("cycling", 2, {{lapOf(2, onlyNaN)}}),
                                    IntensitySource::power),
              IntensityRange{});
    EXPECT_EQ(sessionIntensityRange(session, IntensitySource::none), IntensityRange{});
}

TEST(IntensityPolylinesTest, LapsWithoutSamplesGiveOneGreyPieceEach)
{
    const auto session = sessionOf(
        "running",
        10,
        {{lapOf(5, lapWithPositions({0, 1, 2, 3})), lapOf(5, lapWithPositions({4, 5, 6}))}});
    const auto pieces =
        buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::heartRate);
    // The laps are drawn apart: 4 and 3 points, with no line joining second 3 to second 4.
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[0].points.size(), 4U);
    EXPECT_EQ(pieces[1].points.size(), 3U);
    for (const auto &piece : pieces) {
        EXPECT_EQ(piece.color, grey);
        EXPECT_EQ(piece.strokeWidth, 4.0);
    }
    // A source without samples still shows the route in grey, but the source none draws nothing.
    EXPECT_TRUE(buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::none)
                    .empty());
}

TEST(IntensityPolylinesTest, ShortLapsAreSkippedAndTwoPositionsMakeOnePiece)
{
    const auto session = sessionOf("running",
                                   10,
                                   {{lapOf(1, lapWithPositions({})),
                                     lapOf(1, lapWithPositions({1})),
                                     lapOf(1, lapWithPositions({2, 3}))}});
    const auto pieces =
        buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::power);
    // A line needs two points, so the laps with no position and with one position add no piece.
    ASSERT_EQ(pieces.size(), 1U);
    EXPECT_EQ(pieces[0].points.size(), 2U);
}

TEST(IntensityPolylinesTest, EqualValuesAllTakeTheMiddleColour)
{
    LapOptions lap = lapWithPositions({0, 1, 2, 3});
    lap.hrSamples = seriesAt<std::int64_t>({0, 1, 2, 3}, {140, 140, 140, 140});
    const auto session = sessionOf("running", 4, {{lapOf(4, lap)}});
    const auto pieces =
        buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::heartRate);
    ASSERT_EQ(pieces.size(), 1U);
    // With lowest and highest both 140 there is no span to divide by, so the values are placed at
    // 0.5. One colour throughout also joins all four positions into one piece.
    EXPECT_EQ(pieces[0].color, colorForNormalizedIntensity(unifiedIntensityGradient(), 0.5));
    EXPECT_EQ(pieces[0].points.size(), 4U);
}

TEST(IntensityPolylinesTest, PaceIsInvertedSoTheFastestPaceIsRed)
{
    LapOptions lap = lapWithPositions({0, 1, 2});
    // A lower pace is faster, so 240 has to land at 1 (red) and 300 at 0 (blue). Speed 3 to 4
    // gives the same colours without the inversion. The piece from second 0 to 1 is blue and the
    // one from 1 to 2 red.
    lap.paceSamples = seriesAt<double>({0, 1}, {300.0, 240.0});
    lap.speedSamples = seriesAt<double>({0, 1}, {3.0, 4.0});
    const auto session = sessionOf("running", 3, {{lapOf(3, lap)}});
    const auto pace =
        buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::pace);
    ASSERT_EQ(pace.size(), 2U);
    EXPECT_EQ(pace[0].color, blue);
    EXPECT_EQ(pace[1].color, red);
    const auto speed =
        buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::speed);
    ASSERT_EQ(speed.size(), 2U);
    EXPECT_EQ(speed[0].color, blue);
    EXPECT_EQ(speed[1].color, red);
    // Pieces share their boundary point.
    EXPECT_EQ(speed[0].points.back(), speed[1].points.front());
}

TEST(IntensityPolylinesTest, PositionsOutOfOrderAreSortedAndNaNIsDrawnGrey)
{
    LapOptions lap;
    lap.positionSamples =
        seriesAt<training::Coordinate>({2, 0, 1}, {{60.002, 25.0}, {60.0, 25.0}, {60.001, 25.0}});
    // The missing value at second 0 stays a gap and isn't filled from second 1. That leaves 200 as
    // the only value, so the second piece takes the middle colour.
    lap.powerSamples = seriesAt<double>({0, 1}, {std::nan(""), 200.0});
    const auto session = sessionOf("cycling", 3, {{lapOf(3, lap)}});
    const auto pieces =
        buildIntensityPolylines(unifiedIntensityGradient(), session, IntensitySource::power);
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[0].color, grey);
    EXPECT_EQ(pieces[0].points.front(), (maps::GeoPoint{60.0, 25.0}));
    EXPECT_EQ(pieces[1].color, colorForNormalizedIntensity(unifiedIntensityGradient(), 0.5));
    EXPECT_EQ(pieces[1].points.back(), (maps::GeoPoint{60.002, 25.0}));
}

} // namespace
} // namespace tavrolo::training_map
