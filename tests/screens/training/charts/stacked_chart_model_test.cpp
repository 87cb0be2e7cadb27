/*
 * Checks how one row of the stacked chart gets its y range, its id, its clamped bands and its axis
 * labels. The range cases call the y-range function directly, while the canvas cases go through
 * the function that turns a series and a time window into full canvas data. The tests share no
 * state. In the canvas cases x is in milliseconds on the same scale as the start time.
 */
#include "screens/training/charts/stacked_chart_model.h"

#include "session_chart_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using chart_core::ChartSpot;

// x is a plain counter (0, 1, 2); the expected ranges follow from y alone.
std::vector<ChartSpot> spotsOf(std::initializer_list<double> values)
{
    std::vector<ChartSpot> spots;
    double x = 0;
    for (const double y : values) {
        spots.push_back({x++, y});
    }
    return spots;
}

TEST(StackedChartModel, YRangeKeepsMarginsAndAMinimumSpan)
{
    struct Case
    {
        const char *variable;
        std::initializer_list<double> values;
        double bottom;
        double top;
    };

    // For hr, 140 to 141 with a margin of 5 gives 135 to 146, a span of 11, which is widened
    // around 140.5 to 12. For cadence, the floor first gives 0 to 7, widening gives -2.5 to 9.5,
    // and the floor cuts the bottom again. Pace gets 20 above its highest value and nothing below
    // its lowest.
    const Case cases[] = {
        {"hr", {140, 141}, 134.5, 146.5},
        {"hr", {120, 170}, 115, 175},
        // The zero floor keeps the widened span under 12.
        {"cadence", {0, 2}, 0, 9.5},
        {"pace", {240, 300}, 240, 320},
        {"pace", {-50, -30}, -50, 0},
        {"power", {0, 400}, 0, 405},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variable);
        const auto range = stackedYRange(QString::fromLatin1(c.variable), spotsOf(c.values));
        EXPECT_DOUBLE_EQ(range.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(range.top, c.top);
        EXPECT_TRUE(range.labelInterval.has_value());
    }
}

TEST(StackedChartModel, RowIdsAppendTheVariableToTheChartId)
{
    EXPECT_EQ(stackedRowChartId(QStringLiteral("P_multi"), QStringLiteral("hr")),
              QStringLiteral("P_multi_hr"));
    EXPECT_EQ(stackedRowChartId(std::nullopt, QStringLiteral("hr")), std::nullopt);
}

TEST(StackedChartModel, RowCanvasClampsBandsToItsWindowAndLabelsElapsedTime)
{
    const SeriesConfig config{.color = {0xFFFF0000U},
                              .name = QStringLiteral("hr"),
                              .spots = {{1000, 140}, {61000, 160}, {121000, 150}}};
    BandSet bands;
    bands.horizontal.push_back({.y1 = 150, .y2 = 400, .color = {0x40FF0000U}});
    // The spots give a y range of 135 to 165, so this band lies wholly above it and must be
    // dropped, while the one before is cut from 400 down to 165.
    bands.horizontal.push_back({.y1 = 300, .y2 = 400, .color = {0x40FF0000U}});
    bands.vertical.push_back({.x1 = 0, .x2 = 30000, .color = {0x400000FFU}});
    const auto data =
        stackedRowCanvasData(config,
                             {.width = 400,
                              .minX = 1000,
                              .maxX = 121000,
                              .startTime = common::DateTime::fromMillisecondsSinceEpoch(1000, true),
                              .bands = bands});
    EXPECT_DOUBLE_EQ(data.minY, 135);
    EXPECT_DOUBLE_EQ(data.maxY, 165);
    ASSERT_EQ(data.rangeAnnotations.horizontal.size(), 1U);
    EXPECT_DOUBLE_EQ(data.rangeAnnotations.horizontal[0].y2, 165);
    ASSERT_EQ(data.rangeAnnotations.vertical.size(), 1U);
    EXPECT_DOUBLE_EQ(data.rangeAnnotations.vertical[0].x1, 1000);
    EXPECT_TRUE(data.titles.left.shown);
    EXPECT_EQ(data.titles.left.reservedSize, stackedLeftAxisSize);
    EXPECT_FALSE(data.titles.right.shown);
    EXPECT_EQ(data.titles.bottom.reservedSize, stackedBottomAxisSize);
    // Labels count from the start time of 1000 ms: 726000 - 1000 is 725 s, shown as 12:05.
    EXPECT_EQ(data.titles.bottom.labelBuilder(61000, {}).text, QStringLiteral("1:00"));
    EXPECT_EQ(data.titles.bottom.labelBuilder(726000, {}).text, QStringLiteral("12:05"));
}

TEST(StackedChartModel, ASingleSampleStillGetsAnXSpan)
{
    const SeriesConfig config{.name = QStringLiteral("hr"), .spots = {{5000, 140}}};
    // Equal ends would leave a span of 0 to scale x by, so the window has to open on both sides of
    // 5000.
    const auto data = stackedRowCanvasData(config, {.width = 300, .minX = 5000, .maxX = 5000});
    EXPECT_LT(data.minX, 5000);
    EXPECT_GT(data.maxX, 5000);
}

} // namespace
} // namespace tavrolo::training_charts
