/*
 * Sends mouse events to a tap area and calls tap() directly to settle when its stored action runs.
 * A counter or list captured by the action records each run, so a missing run and a surplus one
 * both show. The last test follows the cursor as the action is set and cleared.
 */
#include "ui_kit/kit/tap_area.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::kit {
namespace {

TEST(TapArea, RunsItsActionOnlyForALeftReleaseInsideWithAnActionSet)
{
    struct Case
    {
        const char *name;
        bool withAction;
        Qt::MouseButton button;
        QPoint releasedAt;
        int taps;
    };

    // The area is 80 by 30, so (79, 29) is its last pixel and x = 80 is already outside.
    const std::array cases{
        Case{"left release inside", true, Qt::LeftButton, QPoint(20, 10), 1},
        Case{"left release on the last pixel", true, Qt::LeftButton, QPoint(79, 29), 1},
        Case{"right release inside", true, Qt::RightButton, QPoint(20, 10), 0},
        Case{"middle release inside", true, Qt::MiddleButton, QPoint(20, 10), 0},
        Case{"left release dragged outside", true, Qt::LeftButton, QPoint(120, 10), 0},
        Case{"left release just past the edge", true, Qt::LeftButton, QPoint(80, 10), 0},
        Case{"left release inside without an action", false, Qt::LeftButton, QPoint(20, 10), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0;
        TapArea area;
        if (c.withAction)
            area.setTapAction([&taps] { ++taps; });
        area.resize(80, 30);
        // The press is inside in every case, so only the button, the release point and the
        // presence of an action decide the outcome.
        QTest::mousePress(&area, c.button, {}, QPoint(20, 10));
        QTest::mouseRelease(&area, c.button, {}, c.releasedAt);
        EXPECT_EQ(taps, c.taps);
    }
}

TEST(TapArea, TapRunsTheActionAsATapDoesAndNothingWithoutOne)
{
    int taps = 0;
    TapArea area([&taps] { ++taps; });
    area.tap();
    area.tap();
    EXPECT_EQ(taps, 2);

    TapArea empty;
    empty.tap();
    EXPECT_FALSE(empty.hasTapAction());
}

TEST(TapArea, AnActionThatReplacesItselfRunsToItsEnd)
{
    TapArea area;
    std::vector<int> seen;
    // Clearing the action from within would destroy the running closure and its captured pointer
    // unless tap() keeps them alive. Reading the 7 afterwards depends on that, and the second tap
    // finds no action.
    area.setTapAction([&area, &seen, kept = std::make_shared<int>(7)] {
        area.setTapAction({});
        seen.push_back(*kept);
    });
    area.tap();
    area.tap();
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(TapArea, ShowsThePointingHandWhileItHasAnAction)
{
    QWidget window;
    auto *area = new TapArea(&window);
    // The attribute tells whether the widget has a cursor of its own; cursor() alone would also
    // report an inherited one.
    EXPECT_FALSE(area->testAttribute(Qt::WA_SetCursor));
    area->setTapAction([] {});
    EXPECT_TRUE(area->hasTapAction());
    EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
    area->setTapAction({});
    EXPECT_FALSE(area->hasTapAction());
    // Without a cursor of its own it shows its parent's.
    EXPECT_FALSE(area->testAttribute(Qt::WA_SetCursor));
}

} // namespace
} // namespace tavrolo::kit
