/*
 * Checks how route points become the data of an elevation chart. Points turn into spots in
 * kilometres and metres, and spots then give the padded vertical range and the distance under a
 * tap. Bands for sections and for a selection are worked out apart from the spots.
 */
#include "screens/routes/ui/route_elevation_profile.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using samplestore::RoutePoint;

std::vector<chart_core::ChartSpot> spotsOf(std::initializer_list<std::pair<double, double>> kmAndM)
{
    std::vector<chart_core::ChartSpot> spots;
    for (const auto &[km, m] : kmAndM)
        spots.push_back({km, m});
    return spots;
}

TEST(RouteElevationProfileTest, OnlyPointsWithDistanceAndElevationMakeSpots)
{
    // The second point lacks an elevation and the third a distance, so both drop out. The last
    // point's 1500 m become 1.5 km.
    const std::vector<RoutePoint> points{
        {0, 60.0, 24.0, 100.0, 0.0},
        {1, 60.0, 24.1, std::nullopt, 500.0},
        {2, 60.0, 24.2, 120.0, std::nullopt},
        {3, 60.0, 24.3, 130.0, 1500.0},
    };
    const auto spots = routeElevationSpots(points);
    ASSERT_EQ(spots.size(), 2U);
    EXPECT_DOUBLE_EQ(spots[0].x, 0.0);
    EXPECT_DOUBLE_EQ(spots[1].x, 1.5);
    EXPECT_DOUBLE_EQ(spots[1].y, 130.0);
    const std::vector<RoutePoint> none{{0, 60.0, 24.0, std::nullopt, 0.0}};
    EXPECT_TRUE(routeElevationSpots(none).empty());
}

TEST(RouteElevationProfileTest, TheYRangeIsPaddedByFivePercentAndAMetre)
{
    struct Case
    {
        const char *what;
        std::vector<chart_core::ChartSpot> spots;
        ElevationYRange expected;
    };

    // For 100 to 300 m the span of 200 gives 10 m, plus 1, so 11 m go on each side. A flat line
    // has no span, and the extra metre keeps its range from being empty.
    const Case cases[] = {
        {"flat at 50 m", spotsOf({{0, 50}, {1, 50}}), {49, 51}},
        {"100 to 300 m", spotsOf({{0, 100}, {1, 300}, {2, 200}}), {89, 311}},
        {"one point", spotsOf({{0, -5}}), {-6, -4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ElevationYRange range = routeElevationYRange(c.spots);
        EXPECT_DOUBLE_EQ(range.min, c.expected.min);
        EXPECT_DOUBLE_EQ(range.max, c.expected.max);
    }
}

TEST(RouteElevationProfileTest, ATapMapsToADistanceClampedToTheRoute)
{
    const auto spots = spotsOf({{0.5, 10}, {2.5, 20}, {4.5, 30}});

    struct Case
    {
        const char *what;
        double x, width, expected;
    };

    // The tap's share of the width is applied to the distance span: 0.5 + 100 / 400 * 4 = 1.5.
    // With width 0 taken as one pixel, x = 0.5 lands halfway: 0.5 + 0.5 * 4 = 2.5.
    const Case cases[] = {
        {"left edge", 0, 400, 0.5},
        {"right edge", 400, 400, 4.5},
        {"middle", 100, 400, 1.5},
        {"beyond the box", 900, 400, 4.5},
        {"left of the box", -20, 400, 0.5},
        {"a box of no width counts as one pixel", 0.5, 0, 2.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(routeElevationTapDistance(spots, c.x, c.width), c.expected);
    }
}

TEST(RouteElevationProfileTest, BandsForSectionsAndASelectionInEitherOrder)
{
    const std::vector<ElevationSectionBand> sections{{1.0, 2.0, QColor(0x10, 0xB9, 0x81)}};
    const auto forward = routeElevationBands(sections, 3.0, 4.0);
    const auto backward = routeElevationBands(sections, 4.0, 3.0);
    ASSERT_EQ(forward.size(), 2U);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward[0].color.alpha(), 77);
    EXPECT_EQ(forward[1].x1, 3.0);
    EXPECT_EQ(forward[1].x2, 4.0);
    // The mask removes the alpha byte, so colour and opacity are checked apart.
    EXPECT_EQ(forward[1].color.argb & 0xFFFFFFU, 0xF97316U);
    EXPECT_EQ(forward[1].color.alpha(), 64);
    // One end alone makes no selection band, whichever end is missing.
    EXPECT_EQ(routeElevationBands(sections, 3.0, std::nullopt).size(), 1U);
    EXPECT_TRUE(routeElevationBands({}, std::nullopt, 4.0).empty());
}

} // namespace
} // namespace tavrolo::routes
