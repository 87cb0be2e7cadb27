/*
 * Checks how touches become inspection: a long press or tap converts a local position into a
 * domain x, snaps it, activates the inspect mode and highlights it. A long press opens the menu at
 * once, whereas a tap does so on the slot already highlighted. The gestures act on an inspect
 * controller and a hover controller, and report through callbacks that the fixture records. The
 * plot must be set before the gestures, as the conversion depends on its range and insets.
 */
#include "ui_kit/chart_core/chart_inspect_gestures.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

// A 240-wide chart with a 20-pixel axis on each side: x 0 to 10 over 200 pixels, snapping to
// the whole numbers.
struct GestureFixture
{
    ChartInspectController inspect;
    ChartHoverController hover{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    std::vector<QPointF> menus;
    std::vector<double> applied;
    // Declared after both controllers because it is built from them, and members are initialised
    // in declaration order. The callbacks capture this, so the fixture must not be copied or
    // moved.
    ChartInspectGestures gestures{
        inspect,
        hover,
        {.snapX = [this](double x) { return hover.nearestXValue(x); },
         .onX = [this](double x) { applied.push_back(x); },
         .openMenu = [this](QPointF global) { menus.push_back(global); }}};

    GestureFixture()
    {
        // Two hundred pixels for ten units makes 20 pixels per unit, starting at local x 20.
        gestures.setPlot({.width = 240, .minX = 0, .maxX = 10, .leftInset = 20, .rightInset = 20});
    }

    // tapDown supplies the position and tap, which takes none, acts on it, so the two must come in
    // this order.
    void tapAt(double localX, QPointF global = {500, 300})
    {
        gestures.tapDown({localX, 50}, global);
        gestures.tap();
    }
};

TEST(ChartInspectGesturesTest, DomainXClampsToThePlotAndNeedsARange)
{
    const ChartInspectPlot plot{
        .width = 240, .minX = 0, .maxX = 10, .leftInset = 20, .rightInset = 20};
    // (120 - 20) / 200 * 10 = 5. Positions left of the inset or past the width clamp to 0 and 10.
    EXPECT_EQ(plot.domainXFromLocal(120), 5.0);
    EXPECT_EQ(plot.domainXFromLocal(0), 0.0);
    EXPECT_EQ(plot.domainXFromLocal(400), 10.0);
    // With equal ends no pixel maps to a single x, so the result is empty.
    EXPECT_FALSE((ChartInspectPlot{.width = 240, .minX = 3, .maxX = 3}).domainXFromLocal(100));
    // Slots are compared with a small tolerance: on this plot 5e-6 apart is the same slot, 2e-5 is
    // not.
    EXPECT_TRUE(plot.isSameSlot(4, 4 + 5e-6));
    EXPECT_FALSE(plot.isSameSlot(4, 4 + 2e-5));
}

TEST(ChartInspectControllerTest, NotifiesOnlyOnChanges)
{
    ChartInspectController inspect;
    QSignalSpy changed(&inspect, &ChartInspectController::changed);
    inspect.deactivate();
    EXPECT_EQ(changed.count(), 0);
    inspect.activate();
    inspect.activate();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(chartInspectModeText(inspect.mode()), QStringLiteral("ChartInspectMode.active"));
    inspect.deactivate();
    EXPECT_EQ(changed.count(), 2);
}

TEST(ChartInspectGesturesTest, ALongPressActivatesOnceAndHighlightsTheSnappedX)
{
    GestureFixture fixture;
    QSignalSpy changed(&fixture.inspect, &ChartInspectController::changed);
    // (127 - 20) / 20 = 5.35, which snaps to 5. The menu opens at the second, global point, not at
    // the local one.
    fixture.gestures.longPressStart({127, 40}, {600, 400});
    EXPECT_TRUE(fixture.inspect.isActive());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fixture.hover.hoveredX(), 5.0);
    EXPECT_EQ(fixture.applied, std::vector<double>{5.0});
    EXPECT_EQ(fixture.menus, std::vector<QPointF>{QPointF(600, 400)});
}

TEST(ChartInspectGesturesTest, ASecondTapOnTheHighlightedSlotOpensTheMenuAtTheTap)
{
    GestureFixture fixture;
    fixture.tapAt(60);
    EXPECT_TRUE(fixture.inspect.isActive());
    EXPECT_EQ(fixture.hover.hoveredX(), 2.0);
    EXPECT_TRUE(fixture.menus.empty());
    // 100 is x 4 while 2 is highlighted, so this second tap moves the highlight instead of opening
    // the menu.
    fixture.tapAt(100);
    EXPECT_EQ(fixture.hover.hoveredX(), 4.0);
    EXPECT_TRUE(fixture.menus.empty());
    // 103 is x 4.15 and snaps to 4, the highlighted slot, so the menu opens.
    fixture.tapAt(103, {510, 320});
    EXPECT_EQ(fixture.menus, std::vector<QPointF>{QPointF(510, 320)});
}

TEST(ChartInspectGesturesTest, PansScrubOnlyWhileActive)
{
    GestureFixture fixture;
    // While inactive a pan must leave the hover alone.
    fixture.gestures.pan({60, 10});
    EXPECT_FALSE(fixture.hover.hoveredX());
    fixture.inspect.activate();
    fixture.gestures.pan({180, 10});
    EXPECT_EQ(fixture.hover.hoveredX(), 8.0);
    fixture.gestures.tap();
    EXPECT_EQ(fixture.hover.hoveredX(), 8.0) << "a tap without a tap down does nothing";
}

TEST(ChartInspectGesturesTest, ALongPressOnAFlatChartStillOpensTheMenuOverAHighlight)
{
    GestureFixture fixture;
    fixture.gestures.setPlot({.width = 240, .minX = 3, .maxX = 3});
    // A flat range gives no x, so with nothing highlighted the press neither activates nor opens a
    // menu.
    fixture.gestures.longPressStart({100, 10}, {1, 2});
    EXPECT_FALSE(fixture.inspect.isActive());
    EXPECT_TRUE(fixture.menus.empty());
    // An existing highlight gives the menu something to refer to, even though the press itself
    // finds no x.
    fixture.hover.showAtX(3);
    fixture.gestures.longPressStart({100, 10}, {1, 2});
    EXPECT_EQ(fixture.menus.size(), 1U);
}

} // namespace
} // namespace tavrolo::chart_core
