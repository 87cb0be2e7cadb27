/*
 * Drives a five-day bar chart through phone inspecting and its day menu, and checks how the chart,
 * its inspect controller, hover state, banner and overlay host act on each other. Activating the
 * controller reaches the chart's touch callbacks, and a click on the banner travels back to end
 * inspecting and clear the hover. The menu tests need the chart inside a shown window, where a
 * builder records what it was asked for. The last test looks up a controller through the widget
 * tree without a chart.
 */
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/charts/basic_graph_widget.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/chart_inspect_banner.h"
#include "ui_kit/charts/chart_inspect_scope.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

using chart_core::ChartInspectController;
using widget_spec::Json;

// A line of five days and a bar chart re-indexed into five slots.
std::vector<chart_core::TavroloVariableWithData> fiveDaysOf(widget_spec::GraphType type)
{
    chart_core::TavroloVariableWithData series{
        .variable = widget_spec::TavroloVariable{}.copyWith([&](widget_spec::TavroloVariable &v) {
            v.key = QStringLiteral("distance");
            v.metric = QStringLiteral("training.distance");
            v.type = type;
            v.calculationType = widget_spec::CalculationType::Sum;
        })};
    // Values run from 1000 to 5000, one step a day, so a value read back from a row tells which
    // day it belongs to.
    for (int day = 0; day < 5; ++day)
        series.data.push_back(tavrolo::chart_core::rowFromJson(
            Json{{"date", QDate(2024, 5, 6).addDays(day).toString(Qt::ISODate).toStdString()},
                 {"training.distance", 1000 * (day + 1)}}));
    return {series};
}

// Counts the touch callbacks of a chart that is never shown by itself. The callbacks hold a
// pointer to the fixture, so it has to stay at one address while the chart lives.
struct InspectFixture
{
    BasicGraphWidget chart;
    int downs = 0;
    int ups = 0;

    InspectFixture()
    {
        chart.resize(400, 240);
        chart.setAnimate(false);
        chart.setCallbacks({.onTouchDown = [this] { ++downs; }, .onTouchUp = [this] { ++ups; }});
        chart_core::GraphConfiguration configuration;
        configuration.xAxisType = widget_spec::XAxisType::Date;
        chart.setData(configuration, fiveDaysOf(widget_spec::GraphType::Bar));
    }
};

/// The chart in a shown window of its own, with a day menu that records each request and
/// offers the items.
struct MenuInspectFixture
{
    // Declared before the chart that becomes its child: members are destroyed in reverse order, so
    // the chart is gone before the window deletes its remaining children.
    QWidget window;
    InspectFixture inspect;
    std::vector<chart_core::GraphContextMenuData> asked;

    explicit MenuInspectFixture(std::vector<kit::TavroloMenuItem> items)
    {
        window.resize(500, 300);
        inspect.chart.setParent(&window);
        window.show();
        // The items are captured by value and copied out on each request, so the builder can be
        // asked more than once. The captures live in the lambda and not in the coroutine's frame,
        // so a suspension added before their use would need the lambda to outlive it.
        inspect.chart.setFeatures(
            {.contextMenuBuilder = [this, items](chart_core::GraphContextMenuData data)
                 -> QCoro::Task<std::vector<kit::TavroloMenuItem>> {
                asked.push_back(std::move(data));
                co_return items;
            }});
    }
};

TEST(BasicGraphInspectTest, ActivationAndDeactivationReachTheTouchCallbacksOnce)
{
    InspectFixture fixture;
    EXPECT_FALSE(fixture.chart.inspectController());
    fixture.chart.setFeatures({.mobileInspect = true});
    ChartInspectController *inspect = fixture.chart.inspectController();
    ASSERT_TRUE(inspect) << "turning inspect on after creation gives the chart a controller";
    inspect->activate();
    // A second activation while active must not count as another touch, so the count below stays
    // at 1.
    inspect->activate();
    EXPECT_EQ(fixture.downs, 1);
    inspect->deactivate();
    EXPECT_EQ(fixture.ups, 1);
}

TEST(BasicGraphInspectTest, FollowsAChangeOfTheGivenControllerAndNeverDisposesIt)
{
    // Both controllers are declared outside the inner block, so the chart is destroyed while they
    // are still alive.
    ChartInspectController first;
    ChartInspectController second;
    // A QPointer turns null when its object is deleted, which makes the end of the chart's own
    // controller visible.
    QPointer<ChartInspectController> own;
    {
        InspectFixture fixture;
        fixture.chart.setFeatures({.mobileInspect = true});
        own = fixture.chart.inspectController();
        fixture.chart.setFeatures({.mobileInspect = true, .inspectController = &first});
        EXPECT_FALSE(own) << "the chart's own controller goes when one is given";
        fixture.chart.setFeatures({.mobileInspect = true, .inspectController = &second});
        EXPECT_EQ(fixture.chart.inspectController(), &second);
        // The chart has moved on to the second controller, so activating the first one must leave
        // the count at 0. A connection left over from the first would raise it.
        first.activate();
        EXPECT_EQ(fixture.downs, 0);
        second.activate();
        EXPECT_EQ(fixture.downs, 1);
    }
    // The chart is gone here, so a change of the controller must no longer reach it.
    second.deactivate();
    EXPECT_TRUE(first.isActive()) << "both given controllers outlive the chart";
}

TEST(BasicGraphInspectTest, TheBannerShowsWhileActiveAndItsClickEndsInspecting)
{
    InspectFixture fixture;
    fixture.chart.setFeatures({.mobileInspect = true, .inspectLabel = QStringLiteral("Inspect")});
    auto *banner = fixture.chart.findChild<ChartInspectBanner *>();
    ASSERT_TRUE(banner);
    // The chart itself is not shown, so isVisible would be false throughout. isVisibleTo asks
    // whether the banner would show if the chart did.
    EXPECT_FALSE(banner->isVisibleTo(&fixture.chart));
    fixture.chart.inspectController()->activate();
    fixture.chart.hoverController().showAtX(2);
    EXPECT_TRUE(banner->isVisibleTo(&fixture.chart));
    EXPECT_EQ(banner->geometry().top(), 6);
    QTest::mouseClick(banner, Qt::LeftButton);
    EXPECT_FALSE(fixture.chart.inspectController()->isActive());
    EXPECT_FALSE(fixture.chart.hoverController().hoveredX());
    EXPECT_FALSE(banner->isVisibleTo(&fixture.chart));
}

TEST(BasicGraphInspectTest, AMenuBuilderWithoutItemsOpensNothing)
{
    MenuInspectFixture fixture({});
    BasicGraphWidget &chart = fixture.inspect.chart;
    chart.hoverController().showAtX(3.4);
    // Blocks until the coroutine has finished, so the request and the surface count can be read at
    // once. The builder is asked for the one row at the hovered x, and its empty answer opens no
    // surface.
    QCoro::waitFor(chart.openContextMenuAtHighlight(std::nullopt));
    ASSERT_EQ(fixture.asked.size(), 1U);
    EXPECT_EQ(fixture.asked[0].rows.size(), 1U);
    EXPECT_EQ(kit::OverlayHost::of(&chart)->surfaceCount(), 0);
    chart.setParent(nullptr);
}

// Without phone inspecting a right click is how a mouse reaches the menu of a day.
TEST(BasicGraphInspectTest, ARightClickOnThePlotOpensTheMenuOfTheSlotUnderThePointer)
{
    MenuInspectFixture fixture({{.label = QStringLiteral("Day entry")}});
    BasicGraphWidget &chart = fixture.inspect.chart;
    // Lets the shown window handle its pending events before the plot's rectangle is read for the
    // click position.
    QApplication::processEvents();
    auto *canvas = chart.findChild<ChartCanvas *>();
    ASSERT_TRUE(canvas);
    const QRectF plot = canvas->frame().plot;
    // Near the right end of the plot: the last of the five days.
    QTest::mouseClick(
        canvas, Qt::RightButton, {}, QPoint(int(plot.right() - 4), int(plot.center().y())));
    // The click only starts the menu coroutine, so the event loop has to run before the request
    // and the open surface can be checked.
    QTest::qWait(50);
    ASSERT_EQ(fixture.asked.size(), 1U);
    ASSERT_EQ(fixture.asked[0].rows.size(), 1U);
    EXPECT_EQ(fixture.asked[0].rows[0].value("training.distance", 0.0), 5000.0);
    EXPECT_EQ(kit::OverlayHost::of(&chart)->surfaceCount(), 1);
    kit::OverlayHost::of(&chart)->dismissAll();
    QApplication::processEvents();
    chart.setParent(nullptr);
}

TEST(ChartInspectScopeTest, TheNearestScopeProvidesItsController)
{
    ChartInspectController inspect;
    QWidget card;
    QWidget inner(&card);
    QWidget leaf(&inner);
    EXPECT_FALSE(ChartInspectScope::maybeOf(&leaf));
    // The scope sits on the card, two levels above the leaf, so the lookup has to climb past the
    // inner widget to find it.
    auto *scope = new ChartInspectScope(&inspect, &card);
    EXPECT_EQ(ChartInspectScope::maybeOf(&leaf), &inspect);
    int changes = 0;
    QObject::connect(scope, &ChartInspectScope::changed, [&changes] { ++changes; });
    inspect.activate();
    scope->setController(nullptr);
    // One change comes from the activation and one from replacing the controller, so listeners
    // need a single signal for both.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(ChartInspectScope::maybeOf(&leaf));
}

} // namespace
} // namespace tavrolo::charts
