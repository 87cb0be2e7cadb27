/*
 * Checks the functions that turn recorded rows into something a chart can draw, without creating a
 * widget. Rows first become one series per variable, the series are then grouped into layers by
 * axis side, and each layer becomes canvas data with its ranges, bands, titles and lines. The
 * tests follow that path and then cover the time labels and the tooltip, which work from the same
 * series. Most expected numbers can be worked out by hand from the small inputs.
 */
#include "screens/training/charts/single_chart_model.h"

#include "screens/training/charts/session_chart_canvas.h"
#include "session_chart_fixtures.h"
#include "ui_kit/chart_core/chart_canvas_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::training_charts {
namespace {

using chart_core::ChartSpot;
using testing::atSecond;

using testing::hr;
using testing::power;
using testing::rowsOf;
using testing::speed;

TEST(SingleChartModel, SeriesSkipMissingAndNonFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Power has only a NaN and so yields no series, which leaves two of the three requested. They
    // keep the requested order, so heart rate moves up to index 0. The speed of 2 m/s is plotted
    // as 2 * 3.6 = 7.2 km/h.
    const auto rows = rowsOf({.hr = {{1, 150}, {2, 152}}, .speed = {{3, 2}}, .power = {{1, nan}}});
    const auto configs = seriesConfigs(rows, {power, hr, speed}, {{speed, YAxisSide::Right}});
    ASSERT_EQ(configs.size(), 2U);
    EXPECT_EQ(configs[0].name, hr);
    EXPECT_EQ(configs[0].spots.size(), 2U);
    EXPECT_EQ(configs[1].side, YAxisSide::Right);
    EXPECT_DOUBLE_EQ(configs[1].spots[0].y, 7.2);
}

TEST(SingleChartModel, LayersPerSideInUse)
{
    struct Case
    {
        std::vector<YAxisSide> sides;
        std::vector<LayerPlan> plans;
        double rightInset;
    };

    // The first layer carries the same flags whichever side it serves, so a lone right-hand series
    // is planned like a lone left-hand one. Series on the same side share a layer, and the right
    // inset is set aside as soon as one series uses that side.
    const Case cases[] = {
        {{YAxisSide::Left, YAxisSide::Right},
         {{{0}, true, true, false}, {{1}, false, false, true}},
         rightAxisSize},
        {{YAxisSide::Right}, {{{0}, true, true, false}}, rightAxisSize},
        {{YAxisSide::Left, YAxisSide::Left}, {{{0, 1}, true, true, false}}, 0.0},
    };
    for (const Case &c : cases) {
        std::vector<SeriesConfig> configs;
        for (const YAxisSide side : c.sides) {
            configs.push_back({.side = side, .spots = {{0, 1}}});
        }
        EXPECT_EQ(planLayers(configs), c.plans);
        EXPECT_EQ(rightInset(configs), c.rightInset);
    }
}

TEST(SingleChartModel, YRangeIsWidenedByATenthPlusOne)
{
    // A flat line has no height of its own, so only the fixed 1 on each side keeps the range from
    // collapsing: 150 becomes 149 to 151.
    const SeriesConfig constant{.spots = {{0, 150}, {1, 150}}};
    const LayerYRange flat = layerYRange({&constant});
    EXPECT_EQ(flat.min, 149);
    EXPECT_EQ(flat.max, 151);
    const SeriesConfig spread{.spots = {{0, 100}, {1, 200}}};
    // The range covers both series, 100 to 200. A tenth of that span plus one is 11, which gives
    // 89 to 211.
    const LayerYRange wide = layerYRange({&constant, &spread});
    EXPECT_EQ(wide.min, 89);
    EXPECT_EQ(wide.max, 211);
    // No series at all is treated like a flat line at 0.
    EXPECT_EQ(layerYRange({}).min, -1);
}

TEST(SingleChartModel, ZoomedRangeCutsTheXRangeAndTheBands)
{
    MultiValueGraphXRange range(0, 5000);
    range.zoomIn(); // 833.33..4166.67
    std::vector<SeriesConfig> configs{{.name = hr, .spots = {{0, 100}, {5000, 120}}}};
    // Without a zoom range the full span of the data is used. The extra parentheses keep the macro
    // from splitting the pair at its comma.
    EXPECT_EQ(chartXRange(nullptr, configs), (std::pair{0.0, 5000.0}));
    const auto [minX, maxX] = chartXRange(&range, configs);
    EXPECT_EQ(minX, range.shownMinX());
    // The view here is 1000 to 2000. The band from 500 to 1500 is cut to start at 1000, the
    // zero-width one at 1000 stays because it touches the edge, and the one at 999 is dropped.
    const LayerInputs inputs{.width = 800,
                             .minX = 1000,
                             .maxX = 2000,
                             .bands =
                                 BandSet{{}, {{500, 1500, {}}, {1000, 1000, {}}, {999, 999, {}}}}};
    const auto data = layerCanvasData(configs, {{0}, true, true, false}, inputs);
    EXPECT_EQ(data.minX, 1000);
    EXPECT_EQ(data.maxX, 2000);
    EXPECT_EQ(data.rangeAnnotations.vertical.size(), 2U);
    EXPECT_EQ(data.rangeAnnotations.vertical[0].x1, 1000);
}

TEST(SingleChartModel, EveryLayerKeepsTheSamePlot)
{
    std::vector<SeriesConfig> configs{
        {.name = hr, .spots = {{0, 100}, {10, 120}}},
        {.name = power, .side = YAxisSide::Right, .spots = {{0, 200}}}};
    // The two layers are drawn on top of each other, so their plot rectangles must be equal or the
    // lines would not share one time axis. Both get the same right inset for that reason, and only
    // the first shows the bottom labels.
    const auto plans = planLayers(configs);
    const LayerInputs inputs{
        .width = 600, .minX = 0, .maxX = 10, .rightInset = rightInset(configs)};
    const auto left = layerCanvasData(configs, plans[0], inputs);
    const auto right = layerCanvasData(configs, plans[1], inputs);
    const QSizeF size(600, 300);
    EXPECT_EQ(chart_core::chartPlotRect(size, left.titles, left.padding),
              chart_core::chartPlotRect(size, right.titles, right.padding));
    EXPECT_TRUE(left.titles.bottom.shown);
    EXPECT_FALSE(right.titles.bottom.shown);
    EXPECT_FALSE(right.titles.left.shown);
    EXPECT_EQ(left.lineSeries.size(), 1U);
    EXPECT_TRUE(left.lineSeries[0].curved);
    EXPECT_EQ(right.lineSeries[0].color, configs[1].color);
}

TEST(SingleChartModel, LinesAreCurvedUnlessDenserThanThePixels)
{
    std::vector<ChartSpot> dense;
    for (int i = 0; i < 1000; ++i) {
        dense.push_back({static_cast<double>(i), 100.0 + i % 7});
    }
    std::vector<SeriesConfig> configs{{.name = hr, .spots = dense}};
    const LayerPlan plan{{0}, true, true, false};
    // 1000 spots over 556 pixel columns; a view of 400 of them fits.
    EXPECT_FALSE(layerCanvasData(configs, plan, {.width = 600, .minX = 0, .maxX = 999})
                     .lineSeries[0]
                     .curved);
    // Only the spots within the shown x range count, not the whole series, so zooming in on a
    // dense series brings the curve back.
    EXPECT_TRUE(layerCanvasData(configs, plan, {.width = 600, .minX = 100, .maxX = 499})
                    .lineSeries[0]
                    .curved);
}

TEST(SingleChartModel, ASingleRowHasAnXSpanToDrawIn)
{
    std::vector<SeriesConfig> configs{{.name = hr, .spots = {{5000, 100}}}};
    // Equal bounds would leave a span of zero, and no x could be mapped to a pixel. The range is
    // therefore opened on both sides of the single row.
    const auto data = layerCanvasData(
        configs, {{0}, true, true, false}, {.width = 600, .minX = 5000, .maxX = 5000});
    EXPECT_LT(data.minX, 5000);
    EXPECT_GT(data.maxX, 5000);
    EXPECT_FALSE(data.titles.bottom.interval);
}

TEST(SingleChartModel, BottomLabelsAreElapsedTimeAndClockTime)
{
    std::vector<SeriesConfig> configs{{.name = hr, .spots = {{0, 100}}}};
    const double start = static_cast<double>(testing::originMs);
    const LayerInputs desktop{
        .width = 800, .minX = start, .maxX = start + 7'200'000, .startTime = atSecond(0)};
    const auto data = layerCanvasData(configs, {{0}, true, true, false}, desktop);
    // 65 minutes and 3 seconds after a 13:00:00 start, which gives both the elapsed 1:05:03 and
    // the clock time 14:05:03.
    const double at = start + 65 * 60'000 + 3'000;
    EXPECT_EQ(data.titles.bottom.labelBuilder(at, {}).text, QStringLiteral("1:05:03 (14:05:03)"));
    EXPECT_TRUE(data.titles.bottom.labelBuilder(at, {}).fitInside);
    ASSERT_TRUE(data.titles.bottom.interval);
    // (800 - 44) / 96 gives 7 labels, 20 minutes apart.
    EXPECT_DOUBLE_EQ(*data.titles.bottom.interval, 7'200'000 / 6.0);
    EXPECT_EQ(data.titles.left.labelBuilder(150, {}).text, QStringLiteral("150"));
}

// A ride that starts at an odd second and lasts 1 h 23 min: the labels stand at whole steps of
// its own time, counted from its start.
TEST(SingleChartModel, BottomTicksStandAtWholeStepsFromTheStart)
{
    std::vector<SeriesConfig> configs{{.name = hr, .spots = {{0, 100}}}};
    const double start = static_cast<double>(testing::originMs + 37'000);
    const LayerInputs inputs{.width = 800,
                             .minX = start,
                             .maxX = start + 83 * 60'000,
                             .isMobile = true,
                             .startTime = atSecond(37)};
    const auto data = layerCanvasData(configs, {{0}, true, true, false}, inputs);
    const auto &bottom = data.titles.bottom;
    ASSERT_TRUE(bottom.interval);
    QStringList labels;
    // The tick origin makes the steps count from the start of the ride. With an origin of 0 they
    // would fall on clock quarters, and as this ride starts 37 s past the hour, the first label
    // would read 14:23 instead of 15:00. The phone's labels leave out the clock time.
    for (const double tick : chart_core::chartTickValues(data.minX,
                                                         data.maxX,
                                                         bottom.interval,
                                                         bottom.includeMin,
                                                         bottom.includeMax,
                                                         bottom.tickOrigin.value_or(0.0)))
        labels << bottom.labelBuilder(tick, {}).text;
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("15:00"),
                           QStringLiteral("30:00"),
                           QStringLiteral("45:00"),
                           QStringLiteral("1:00:00"),
                           QStringLiteral("1:15:00")}));
}

// The step is the smallest readable one that is not below the fitting interval, so labels never
// stand closer than they fit. An exact match is kept, 1'001 ms already goes up to 2 s, and nothing
// goes below one second.
TEST(SingleChartModel, ElapsedStepsAreOnesAClockIsReadIn)
{
    const struct
    {
        double fittingMs;
        double stepMs;
    } cases[] = {
        {1, 1'000},
        {1'000, 1'000},
        {1'001, 2'000},
        {40'000, 60'000},
        {11 * 60'000.0, 15 * 60'000.0},
        {1'383'333, 30 * 60'000.0},
        {50 * 60'000.0, 3'600'000},
        {5 * 3'600'000.0, 6 * 3'600'000.0},
        {30 * 3'600'000.0, 48 * 3'600'000.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.fittingMs);
        EXPECT_DOUBLE_EQ(elapsedTickInterval(c.fittingMs), c.stepMs);
    }
}

TEST(SingleChartModel, TooltipNamesTheNearestValueAndTheEarlierOnATie)
{
    const auto rows = rowsOf({.hr = {{0, 150}, {2, 160}}, .power = {{0, 200}, {1, 210}}});
    const auto configs = seriesConfigs(rows, {hr, power}, {});
    // One second in is halfway between the heart-rate values at 0 s and 2 s, so the earlier 150
    // wins. Power has a value at exactly that second, so its 210 is shown.
    const double between = static_cast<double>(testing::originMs + 1000);
    const auto tooltip = tooltipAt(configs, between, atSecond(0));
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->title, QStringLiteral("00:00:01 (13:00:01)"));
    ASSERT_EQ(tooltip->entries.size(), 2U);
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("150 bpm"));
    EXPECT_EQ(tooltip->entries[1].value, QStringLiteral("210 W"));
    EXPECT_EQ(tooltip->entries[0].icon, (kit_core::IconGlyph{0xE2A5}));
    // No hover position means no tooltip, even though the series have values.
    EXPECT_FALSE(tooltipAt(configs, std::nullopt, atSecond(0)));
}

} // namespace
} // namespace tavrolo::training_charts
