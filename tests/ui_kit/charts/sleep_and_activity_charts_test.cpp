/*
 * Drives the sleep and activity charts with real mouse events and checks what hovering reports. A
 * mouse move on the canvas sets the hover controller, which places the trackball line and, in the
 * sleep charts, calls the hooks given by the owner. Hover positions are times in milliseconds
 * since the epoch, while the bar canvases place their groups by index, so the tests convert
 * between the two. Events are settled after showing and after each move, before anything is read.
 */
#include "support/event_turns.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/activity_class_graph.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/charts/minute_strip_chart.h"
#include "ui_kit/charts/sleep_hypnogram_graph.h"
#include "ui_kit/charts/sleep_multi_type_graph_body.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::charts {
namespace {

using chart_core::SleepStage;
using common::DateTime;

const chart_core::SleepStageLabels stageLabels{.awake = QStringLiteral("Awake"),
                                               .rem = QStringLiteral("REM"),
                                               .light = QStringLiteral("Light"),
                                               .deep = QStringLiteral("Deep")};

DateTime at(int hour, int minute)
{
    return DateTime::local(2024, 3, 1, hour, minute);
}

// Records what a chart reports through its hooks. The hooks hold a pointer to this object, so it
// has to outlive the chart; the tests therefore declare it outside the block that holds the view.
struct HookLog
{
    chart_core::ChartHoverController *controller = nullptr;
    std::vector<std::pair<double, double>> hovers{};
    int disposed = 0;

    SleepChartHoverHooks hooks()
    {
        return {
            .onControllerCreated = [this](chart_core::ChartHoverController &c) { controller = &c; },
            .onHover = [this](double x, double y) { hovers.emplace_back(x, y); },
            .onDispose = [this] { ++disposed; }};
    }
};

// Finds the pixel to point at for a bar. The group's index serves as its x, and y is halfway
// between the rod's two ends, so the point lies inside floating bars too.
QPoint centreOf(const ChartCanvas &canvas, std::size_t group)
{
    const auto frame = canvas.frame();
    const auto &rod = canvas.data().barGroups[group].rods[0];
    return QPointF(frame.xToPixel(static_cast<double>(group)),
                   frame.yToPixel((rod.fromY + rod.toY) / 2))
        .toPoint();
}

TEST(SleepChartsTest, HypnogramHandsItsHoverToTheSleepScreen)
{
    HookLog log;
    {
        SleepHypnogramGraphView view;
        view.resize(500, 240);
        // Without points there is only the message: no chart is made and no controller is handed
        // out.
        view.setData({}, stageLabels, QStringLiteral("No hypnogram"), log.hooks());
        EXPECT_EQ(view.chart(), nullptr);
        EXPECT_EQ(view.findChild<QLabel *>()->text(), QStringLiteral("No hypnogram"));
        EXPECT_EQ(log.controller, nullptr);

        view.setData(chart_core::sleepHypnogramPointsFromTimeline(
                         {{at(23, 0), SleepStage::Deep}, {at(23, 10), SleepStage::Rem}}),
                     stageLabels,
                     QStringLiteral("No hypnogram"),
                     log.hooks());
        view.show();
        tavrolo::testing::settleEvents();
        ASSERT_NE(view.chart(), nullptr);
        // Pointers are compared because the hook has to deliver the chart's own controller, not a
        // copy.
        ASSERT_EQ(log.controller, &view.chart()->hoverController());

        ChartCanvas &canvas = view.chart()->canvas();
        QTest::mouseMove(&canvas, centreOf(canvas, 0));
        tavrolo::testing::settleEvents();
        const double first = static_cast<double>(at(23, 0).millisecondsSinceEpoch());
        ASSERT_EQ(log.hovers.size(), 1u);
        // The hook receives the start of the segment at 23:00 and 3.0 as the level of deep sleep,
        // not the pointer's raw position.
        EXPECT_EQ(log.hovers[0], std::make_pair(first, 3.0));
        ChartTrackballOverlay &trackball = view.chart()->trackball();
        ASSERT_TRUE(trackball.lineX());
        // The pointer position was rounded to whole pixels, so up to one pixel of difference is
        // allowed.
        EXPECT_NEAR(*trackball.lineX(), centreOf(canvas, 0).x(), 1.0);
        EXPECT_TRUE(trackball.cardRect());
    }
    // Counted after the block because the view's destruction triggers it; the earlier call without
    // points adds nothing.
    EXPECT_EQ(log.disposed, 1);
}

TEST(SleepChartsTest, SampleBodyLeavesOutSeriesWithoutSamples)
{
    HookLog log;
    {
        SleepMultiTypeGraphBody body(log.hooks());
        // Unlike the hypnogram, the body hands out its controller on construction, before it has
        // any series.
        EXPECT_EQ(log.controller, &body.hoverController());
        body.resize(600, 240);
        // A series without points is dropped, and with none left the body asks for no space.
        body.setSeries({{.kind = QStringLiteral("hr"), .label = QStringLiteral("HR")}});
        EXPECT_TRUE(body.series().empty());
        EXPECT_EQ(body.sizeHint(), QSize(0, 0));

        body.setSeries({{.kind = QStringLiteral("hr"),
                         .label = QStringLiteral("HR"),
                         .color = {0xFFEF4444U},
                         .points = {{at(23, 0), 55}, {at(23, 30), 61.5}}},
                        {.kind = QStringLiteral("hrv"), .label = QStringLiteral("HRV")}});
        ASSERT_EQ(body.series().size(), 1u);
        body.show();
        tavrolo::testing::settleEvents();
        EXPECT_EQ(body.hoverController().xValues().size(), 2u);
        body.hoverController().showAtX(static_cast<double>(at(23, 30).millisecondsSinceEpoch()));
        ASSERT_TRUE(body.trackball().cardRect());
        const auto frame = body.canvas().frame();
        // 23:30 is the last sample, so the line stands at the right edge of the plot.
        EXPECT_NEAR(*body.trackball().lineX(), frame.plot.right(), 1.0);
        const double start = static_cast<double>(at(23, 0).millisecondsSinceEpoch());
        // The pointer is at mid-height, not on the curve; the hook must still report the sample's
        // own value, 55.
        QTest::mouseMove(&body.canvas(),
                         QPointF(frame.xToPixel(start), frame.plot.center().y()).toPoint());
        tavrolo::testing::settleEvents();
        ASSERT_FALSE(log.hovers.empty());
        EXPECT_EQ(log.hovers.back(), std::make_pair(start, 55.0));
    }
    EXPECT_EQ(log.disposed, 1);
}

TEST(ActivityClassChartTest, TouchedMinutesKeepTheirCard)
{
    ActivityClassGraphView view;
    view.resize(600, 240);
    view.setPoints({});
    EXPECT_EQ(view.emptyText(), QStringLiteral("No activity class data available"));

    // Two entries five minutes apart become one group per minute, so index 5 below is 10:05.
    view.setPoints(chart_core::activityClassPointsFromTimeline({{at(10, 0), 1}, {at(10, 5), 5}}));
    view.show();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(view.emptyText(), QString());
    ASSERT_NE(view.chart(), nullptr);
    ChartCanvas &canvas = view.chart()->canvas();
    QTest::mouseMove(&canvas, centreOf(canvas, 5));
    tavrolo::testing::settleEvents();
    const auto hovered = view.chart()->hoverController().hoveredX();
    ASSERT_TRUE(hovered);
    EXPECT_EQ(*hovered, static_cast<double>(at(10, 5).millisecondsSinceEpoch()));
    EXPECT_NEAR(*view.chart()->trackball().lineX(), centreOf(canvas, 5).x(), 1.0);
    // The leave event is sent directly, as the test does not move a real pointer away. The hover
    // must survive it, so the card of the last touched minute stays.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas, &leave);
    EXPECT_TRUE(view.chart()->hoverController().hoveredX());
}

} // namespace
} // namespace tavrolo::charts
