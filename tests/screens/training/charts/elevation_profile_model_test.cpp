/*
 * Checks the functions behind the elevation profile: session samples become time-sorted spots,
 * spots give a padded range, and the range maps a spot to a pixel. Label texts and fill opacity
 * are checked on their own. Each test builds its input in place, so the tests share no state.
 */
#include "screens/training/charts/elevation_profile_model.h"

#include "session_chart_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using chart_core::ChartSpot;
using testing::LapSamples;
using testing::originMs;
using testing::sessionOf;

TEST(ElevationProfileModel, OverlappingLapsMergeIntoOneTimeSortedProfile)
{
    const auto session = sessionOf({{LapSamples{.altitude = {{0, 100}, {20, 120}}},
                                     LapSamples{.altitude = {{10, 110}, {30, 130}}}}});
    const auto spots = elevationProfileSpots(session);
    ASSERT_EQ(spots.size(), 4U);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Sample offsets are seconds while x is in milliseconds, so spot i stands 10,000 * i after
        // the origin. The laps hold 0, 20 and 10, 30, so joining them without sorting would fail
        // here.
        EXPECT_DOUBLE_EQ(spots[i].x, static_cast<double>(originMs + 10'000 * i));
        EXPECT_DOUBLE_EQ(spots[i].y, 100 + 10.0 * static_cast<double>(i));
    }
    EXPECT_TRUE(elevationProfileSpots(sessionOf({{LapSamples{.hr = {{0, 120}}}}})).empty());
}

TEST(ElevationProfileModel, RangeWidensByATenthOrByOneMetre)
{
    struct Case
    {
        std::vector<ChartSpot> spots;
        ElevationRange range;
    };

    // Heights 100 to 200 span 100 and gain 10 at both ends: 90 to 210. Flat heights have no span
    // to take a tenth of, so they gain one metre. A lone spot at x 5 gets 4 to 6.
    const Case cases[] = {
        {{{0, 100}, {10, 200}, {20, 150}}, {0, 20, 90, 210}},
        {{{0, 50}, {10, 50}}, {0, 10, 49, 51}},
        {{{5, 50}}, {4, 6, 49, 51}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(elevationRange(c.spots), c.range);
    }
}

TEST(ElevationProfileModel, PixelOfASpotInTheAreaWithoutAxes)
{
    struct Case
    {
        ChartSpot spot;
        ElevationRange range;
        std::optional<QPointF> pixel;
    };

    const ElevationRange range{0, 100, 0, 50};
    // Pixel y runs downwards: height 25 of 0 to 50 lands at 120 - 60 = 60. An axis without a span
    // has no scale, so there is no pixel.
    const Case cases[] = {
        {{0, 0}, range, QPointF(0, 120)},
        {{100, 50}, range, QPointF(400, 0)},
        {{50, 25}, range, QPointF(200, 60)},
        // Clamped into the area.
        {{-10, 80}, range, QPointF(0, 0)},
        {{10, 10}, {0, 0, 0, 50}, std::nullopt},
        {{10, 10}, {0, 100, 5, 5}, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pixelForSpot(QSizeF(400, 120), c.spot, c.range), c.pixel);
    }
    EXPECT_EQ(pillLabelOrigin(QPointF(100, 60)), QPointF(75, 35));
}

TEST(ElevationProfileModel, LabelAndFill)
{
    EXPECT_EQ(altitudeLabel(312.4), QStringLiteral("Alt 312 m"));
    EXPECT_EQ(altitudeLabel(312.5), QStringLiteral("Alt 313 m"));
    // The shift leaves the alpha byte: 51 of 255 is 20 percent, 38 about 15.
    EXPECT_EQ(elevationFillColor(true).argb >> 24, 51U);
    EXPECT_EQ(elevationFillColor(false).argb >> 24, 38U);
}

} // namespace
} // namespace tavrolo::training_charts
