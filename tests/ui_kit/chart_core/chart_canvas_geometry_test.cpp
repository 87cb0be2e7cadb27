/*
 * Checks the pure geometry behind the chart canvas: mapping values to pixels, finding what lies
 * under the pointer, thinning dense lines, shaping step lines and curves, laying out the plot and
 * blending two states of a chart. Most tests share one frame in which a chart unit is a pixel, so
 * expected numbers can be worked out by hand. Only y needs care, because pixels grow downwards:
 * value 90 lies at pixel 10.
 */
#include "ui_kit/chart_core/chart_canvas_geometry.h"

#include "ui_kit/chart_core/chart_canvas_data.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

// One chart unit per pixel from (0, 0).
const ChartCanvasFrame frame{.plot = QRectF(0, 0, 100, 100), .maxX = 100, .maxY = 100};

TEST(ChartCanvasGeometryTest, SpotsAreTouchedAlongXOnlyWithinTheThreshold)
{
    // At x 41 both series are in reach, at distances 0 and 9, and the nearer one is listed first.
    // At 30.5 the spots at 20 and 41 are both 10.5 away, just too far.
    const std::vector<ChartLineSeries> lines{{.spots = {{20, 90}, ChartSpot::gap(), {50, 10}}},
                                             {.spots = {{41, 50}}}};

    const struct
    {
        double x;
        std::vector<int> series;
    } cases[] = {{59, {0}}, {61, {}}, {41, {1, 0}}, {38, {1}}, {30.5, {}}};

    for (const auto &c : cases) {
        std::vector<int> series;
        // The pointer stays at y 95 although one spot lies at pixel 50: only the distance along x
        // counts.
        for (const auto &touched : touchedSpotsAlongX(lines, frame, {c.x, 95}, 10))
            series.push_back(touched.seriesIndex);
        EXPECT_EQ(series, c.series) << c.x;
    }
    const auto touched = touchedSpotsAlongX(lines, frame, {59, 0}, 10);
    ASSERT_EQ(touched.size(), 1U);
    // The index counts the gap too, so it fits the original list of spots.
    EXPECT_EQ(touched[0].spotIndex, 2);
}

TEST(ChartCanvasGeometryTest, RodsAreTouchedWithinTheirMarginAndSegment)
{
    const std::vector<ChartBarGroup> groups{
        {.x = 50,
         .rods = {ChartBarRod{
             .fromY = 0, .toY = 60, .width = 10, .stackSegments = {{0, 20, {}}, {20, 60, {}}}}}}};
    EXPECT_EQ(rodRect(groups[0], 0, frame), QRectF(45, 40, 10, 60));

    // The rod covers x 45 to 55 and y 40 to 100, and the margin adds 4 pixels. At x 57 the pointer
    // is in the side margin and the segment still follows from its height. At y 37 it is above the
    // rod, at value 63, which no segment contains: touched, but without a segment.
    const struct
    {
        QPointF position;
        std::optional<int> segment;
        bool touched;
    } cases[] = {{{50, 90}, 0, true},
                 {{50, 50}, 1, true},
                 {{57, 50}, 1, true},
                 {{60, 50}, std::nullopt, false},
                 {{50, 37}, std::nullopt, true},
                 {{50, 35}, std::nullopt, false}};

    for (const auto &c : cases) {
        const auto rod = touchedRod(groups, frame, c.position, 4);
        EXPECT_EQ(rod.has_value(), c.touched) << c.position.x() << "," << c.position.y();
        if (rod) {
            EXPECT_EQ(rod->stackSegmentIndex, c.segment);
        }
    }
}

TEST(ChartCanvasGeometryTest, DecimationKeepsTheExtremesOfEachPixelColumn)
{
    // Ten spots fall into each of 100 pixel columns, one at 99 and one at -5. A count of exactly
    // 100 for each extreme shows that none is lost or doubled, and the gap must survive or the
    // line would be joined across it.
    std::vector<ChartSpot> spots;
    for (int i = 0; i < 1000; ++i)
        spots.push_back({i / 10.0, i % 10 == 3 ? 99.0 : i % 10 == 7 ? -5.0 : 50.0});
    spots.insert(spots.begin() + 500, ChartSpot::gap());
    const auto kept = decimateSpotsPerPixel(spots, frame);
    EXPECT_LT(kept.size(), 420U);
    EXPECT_EQ(std::ranges::count(kept, 99.0, &ChartSpot::y), 100);
    EXPECT_EQ(std::ranges::count(kept, -5.0, &ChartSpot::y), 100);
    EXPECT_EQ(std::ranges::count_if(kept, &ChartSpot::isGap), 1);
    const std::vector<ChartSpot> few{{0, 1}, {1, 2}};
    EXPECT_EQ(decimateSpotsPerPixel(few, frame), few);
}

TEST(ChartCanvasGeometryTest, ADenseRunCoversItsColumnsFromTopToBottom)
{
    // Chart y 90 is pixel 10: y grows downwards in pixels.
    const std::vector<ChartSpot> run{{0.1, 50}, {0.5, 90}, {0.9, 40}, {1.2, 60}, {2.5, 60}};
    // Each span holds the column centre, top, bottom and last pixel. The second column has a
    // single spot at pixel 40, but its span reaches down to 60, the last pixel of the first
    // column, so that the columns connect.
    const std::vector<ChartColumnSpan> expected{
        {0.5, 10, 60, 60}, {1.5, 40, 60, 40}, {2.5, 40, 40, 40}};
    EXPECT_EQ(columnEnvelope(run, frame), expected);
    // A run is dense above two spots per pixel of width: 200 on 100 pixels is the limit and does
    // not count yet.
    EXPECT_TRUE(isDenseRun(201, frame));
    EXPECT_FALSE(isDenseRun(200, frame));
}

TEST(ChartCanvasGeometryTest, AStepLineTurnsAtTheNextPointsXAndOnlyWhereTheLevelChanges)
{
    // Each level is held until the next x and then changes there, which adds the corners (5, 10)
    // and (12, 30). From 5 to 8 the level stays at 30, so no corner is added.
    const std::vector<QPointF> points{{0, 10}, {5, 30}, {8, 30}, {12, 20}};
    const std::vector<QPointF> expected{{0, 10}, {5, 10}, {5, 30}, {8, 30}, {12, 30}, {12, 20}};
    EXPECT_EQ(stepLinePoints(points), expected);
    EXPECT_EQ(stepLinePoints(std::vector<QPointF>{{1, 1}}), std::vector<QPointF>{QPointF(1, 1)});
    EXPECT_TRUE(stepLinePoints({}).empty());
}

TEST(ChartCanvasGeometryTest, CurvesDoNotOvershootWhenAsked)
{
    const std::vector<QPointF> points{{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    const auto free = curveControls(points, 0.5, false);
    const auto bounded = curveControls(points, 0.5, true);
    // There is one pair of control points for each segment, so four points give three.
    ASSERT_EQ(bounded.size(), 3U);
    EXPECT_GT(free[1].first.y(), 10); // rises past the flat middle
    EXPECT_EQ(bounded[1].first.y(), 10);
    EXPECT_EQ(bounded[1].second.y(), 10);

    // A short step beside a long one: the free control of the short step reaches back past
    // its start, the bounded one stays within it.
    const std::vector<QPointF> uneven{{0, 0}, {100, 50}, {102, 60}, {104, 0}};
    const auto loops = curveControls(uneven, 0.5, false);
    const auto kept = curveControls(uneven, 0.5, true);
    EXPECT_GT(loops[1].first.x(), 102);
    // Both controls must stay between the ends of their segment along x, or the curve could turn
    // back on itself.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(kept[i].first.x(), uneven[i].x());
        EXPECT_LE(kept[i].second.x(), uneven[i + 1].x());
        EXPECT_LE(kept[i].first.x(), uneven[i + 1].x());
        EXPECT_GE(kept[i].second.x(), uneven[i].x());
    }
}

TEST(ChartCanvasGeometryTest, PlotTicksCornersAndTransitions)
{
    ChartAxisTitles titles;
    titles.left = {.shown = true, .reservedSize = 40};
    titles.bottom = {.shown = true, .reservedSize = 34};
    // A hidden title takes no room: the reserved 50 must not narrow the plot, so its width is 300
    // - 40 = 260.
    titles.right = {.shown = false, .reservedSize = 50};
    EXPECT_EQ(chartPlotRect(QSizeF(300, 200), titles), QRectF(40, 0, 260, 166));
    EXPECT_EQ(chartPlotRect(QSizeF(300, 200), titles, QMarginsF(0, 10, 12, 0)),
              QRectF(40, 10, 248, 156));
    // Ticks are multiples of 20 counted from 0, not from the minimum 3. The two flags add the ends
    // 3 and 97.
    EXPECT_EQ(chartTickValues(3, 97, 20, true, true), (std::vector<double>{3, 20, 40, 60, 80, 97}));
    EXPECT_EQ(chartTickValues(0, 100, std::nullopt, false, false), (std::vector<double>{50}));
    // The radius of 8 is cut to the rod's height of 4.
    EXPECT_EQ(rodCorners(QRectF(0, 0, 10, 4), 8, 0).top, 4);

    const ChartCanvasData from{.lineSeries = {{.spots = {{0, 0}, ChartSpot::gap()}}}, .maxY = 10};
    const ChartCanvasData to{.lineSeries = {{.spots = {{0, 10}, ChartSpot::gap()}}}, .maxY = 20};
    const auto half = interpolateCanvasData(from, to, 0.5);
    EXPECT_EQ(half.lineSeries[0].spots[0].y, 5);
    EXPECT_EQ(half.maxY, 15);
    EXPECT_TRUE(half.lineSeries[0].spots[1].isGap());
    // One spot against two cannot be paired up, so the target's spots are taken at once instead of
    // being blended.
    const ChartCanvasData other{.lineSeries = {{.spots = {{0, 3}}}}};
    EXPECT_EQ(interpolateCanvasData(from, other, 0.5).lineSeries[0].spots,
              other.lineSeries[0].spots);
}

TEST(ChartCanvasGeometryTest, AnInvertedAxisPutsTheSmallestValueOnTop)
{
    // The plot starts at pixel 10 and gives each unit 50 pixels. Value 5 is one unit from the
    // minimum: 210 - 50 = 160 upright, 10 + 50 = 60 inverted.
    const ChartCanvasFrame upright{.plot = QRectF(0, 10, 100, 200), .minY = 4, .maxY = 8};
    ChartCanvasFrame inverted = upright;
    inverted.invertedY = true;

    struct Case
    {
        double y;
        double uprightPixel;
        double invertedPixel;
    };

    for (const Case c : {Case{4, 210, 10}, Case{8, 10, 210}, Case{5, 160, 60}}) {
        EXPECT_DOUBLE_EQ(upright.yToPixel(c.y), c.uprightPixel) << c.y;
        EXPECT_DOUBLE_EQ(inverted.yToPixel(c.y), c.invertedPixel) << c.y;
    }
    // An axis that turns over jumps to its new side instead of moving through the middle.
    const ChartCanvasData from{.lineSeries = {{.spots = {{0, 5}}}}, .minY = 4, .maxY = 8};
    ChartCanvasData to = from;
    to.invertedY = true;
    to.maxY = 10;
    // Halfway between 8 and 10 would be 9, so a result of 10 shows that nothing was blended.
    EXPECT_EQ(interpolateCanvasData(from, to, 0.5).maxY, 10);
}

} // namespace
} // namespace tavrolo::chart_core
