/*
 * Checks the kit's switching, pulling, wrapping and revealing widgets by their geometry and state.
 * Animated changes are given time with runFor, which has to last longer than the animation. Layout
 * changes are either settled through the event loop or, for a row that is not shown, made at once
 * with relayout. Children have small fixed sizes, so the expected positions can be worked out by
 * hand.
 */
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/pull_to_refresh_area.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/wrap_row.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::kit {
namespace {

using CrossFadeAndPullTest = tavrolo::testing::ThemedTest;
using tavrolo::testing::runFor;

TEST_F(CrossFadeAndPullTest, TheSwitcherFadesOnlyToAnotherChild)
{
    QWidget window;
    auto *place = new CrossFadeSwitcher(&window);
    place->resize(200, 100);
    auto *first = new QWidget;
    auto *second = new QWidget;
    place->setChild(first);
    window.show();
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(place->isFading()); // nothing was shown before
    EXPECT_EQ(first->geometry(), place->rect());

    // Setting the child that is already shown is no change, so no fade starts.
    place->setChild(first);
    EXPECT_FALSE(place->isFading());

    place->setChild(second);
    EXPECT_TRUE(place->isFading());
    EXPECT_TRUE(second->isVisible());
    // The old child is hidden as soon as the fade starts, not when it ends.
    EXPECT_FALSE(first->isVisible());
    runFor(400);
    EXPECT_FALSE(place->isFading());

    // A child taken away to another place is left alone there.
    QWidget other(&window);
    EXPECT_EQ(place->takeChild(), second);
    // `other` is a stack object with a parent. It is declared after `window`, so it is destroyed
    // first and leaves the window's child list before the window deletes its children.
    second->setParent(&other);
    // The first child is used again here, so being replaced must not have deleted it.
    place->setChild(first);
    EXPECT_EQ(second->parentWidget(), &other);
    EXPECT_EQ(first->parentWidget(), place);
}

TEST_F(CrossFadeAndPullTest, PullRules)
{
    struct Case
    {
        double pull, top, progress;
        bool armed;
    };

    // The indicator moves by half the pull and stops at 40, while progress is pull / 80 and stops
    // at 1. A pull of 79 gives 39.5 and 79/80 and is not yet armed; 80 is the first armed value,
    // and 300 gives the same as 80.
    for (const Case &test : std::vector<Case>{{0, 0, 0, false},
                                              {40, 20, 0.5, false},
                                              {79, 39.5, 79.0 / 80, false},
                                              {80, 40, 1, true},
                                              {300, 40, 1, true}}) {
        EXPECT_DOUBLE_EQ(PullToRefreshRules::indicatorTop(test.pull), test.top) << test.pull;
        EXPECT_DOUBLE_EQ(PullToRefreshRules::progress(test.pull), test.progress) << test.pull;
        EXPECT_EQ(PullToRefreshRules::isArmed(test.pull), test.armed) << test.pull;
    }
}

TEST_F(CrossFadeAndPullTest, PullingFromTheTopEdgeRefreshes)
{
    PullToRefreshArea area;
    auto *content = new QWidget;
    // Taller than the 400 high area, so that there is a scroll range and the bar can be set to 200
    // below.
    content->setMinimumHeight(2000);
    area.setWidget(content);
    area.resize(300, 400);
    area.show();
    tavrolo::testing::settleEvents();

    // Without a refresh the area does not pull.
    area.pullBy(120);
    EXPECT_FALSE(area.indicator()->isVisible());

    int refreshes = 0;
    bool done = false;
    // The refresh runs until the test sets `done`, so the state during a refresh can be checked
    // without a race. A coroutine lambda keeps its captures in the closure and not in the
    // coroutine frame, so the closure must live until the refresh has ended.
    area.setOnRefresh([&]() -> QCoro::Task<void> {
        ++refreshes;
        while (!done)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    });
    // Sends press, one move and release straight to the viewport. sendEvent returns after the
    // event has been handled, so the result can be checked right after the drag.
    const auto drag = [&](double from, double to) {
        QWidget *viewport = area.viewport();
        const auto send = [viewport](QEvent::Type type, double y, Qt::MouseButtons buttons) {
            QMouseEvent event(type,
                              QPointF(50, y),
                              QPointF(50, y),
                              viewport->mapToGlobal(QPointF(50, y)),
                              Qt::LeftButton,
                              buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        // The buttons argument is the state after the event, so a release of the only button
        // carries none.
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };

    // A pull of 50 stays below the 80 needed to arm, so letting go hides the indicator again.
    drag(10, 60); // too short
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(area.indicator()->isVisible());

    area.verticalScrollBar()->setValue(200);
    // The pull of 190 would be long enough, but with the bar at 200 the drag does not start at the
    // top edge.
    drag(10, 200); // not at the edge
    EXPECT_EQ(refreshes, 0);

    area.verticalScrollBar()->setValue(0);
    drag(10, 200);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(area.isRefreshing());
    EXPECT_TRUE(area.indicator()->isVisible());
    // While refreshing, the indicator rests at 40, the furthest place it reaches in a pull.
    EXPECT_EQ(area.indicator()->y(), 40);
    drag(10, 200); // one refresh at a time
    EXPECT_EQ(refreshes, 1);

    done = true;
    // The refresh looks at `done` every 10 ms, so 100 ms lets it end and the indicator go away.
    runFor(100);
    EXPECT_FALSE(area.isRefreshing());
    EXPECT_FALSE(area.indicator()->isVisible());
}

TEST_F(CrossFadeAndPullTest, AHiddenWrapRowChildTakesNoPlace)
{
    struct Box final : QWidget
    {
        [[nodiscard]] QSize sizeHint() const override { return {50, 20}; }
    };

    // 8 is the gap between children on a line and 4 the gap between lines.
    WrapRow row(8, 4);
    std::vector<QWidget *> children;
    for (int i = 0; i < 3; ++i) {
        auto *child = new Box;
        row.addWidget(child);
        children.push_back(child);
    }
    row.resize(200, 40);
    row.relayout();
    // Two children of 50 with a gap of 8 after each come before it: 2 * 58 = 116.
    EXPECT_EQ(children[2]->x(), 116);
    children[1]->hide();
    row.relayout();
    // The third child moves into the hidden one's place, with one gap before it.
    EXPECT_EQ(children[2]->x(), 58);
    // The size hint counts a gap after each visible child, the last one included: 2 * 58 = 116 and
    // not 108.
    EXPECT_EQ(row.sizeHint().width(), 2 * 58);
    // Two children fit into 120 and need one line. If the hidden one still counted, the three
    // would need 166 and a second line.
    EXPECT_EQ(row.heightForWidth(120), 20);
    // A deleted child leaves the lines: the row measures only those still there.
    delete children[0];
    row.relayout();
    EXPECT_EQ(children[2]->x(), 0);
    EXPECT_EQ(row.sizeHint().width(), 58);
}

TEST_F(CrossFadeAndPullTest, AnInsertedWrapRowChildTakesItsPlaceOnce)
{
    struct Box final : QWidget
    {
        [[nodiscard]] QSize sizeHint() const override { return {50, 20}; }
    };

    WrapRow row(8, 4);
    auto *last = new Box;
    row.addWidget(last);
    auto *first = new Box;
    // The order becomes first, last, and with the next insertion first, middle, last.
    row.insertWidget(0, first);
    auto *middle = new Box;
    row.insertWidget(1, middle);
    // Given again, a child moves rather than taking a second place.
    row.insertWidget(5, first);
    // Index 5 lies past the end, and the row accepts it. This second move brings the child back to
    // the front, so the order is first, middle, last again.
    row.insertWidget(0, first);
    row.resize(300, 40);
    row.relayout();
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(middle->x(), 58);
    EXPECT_EQ(last->x(), 116);
    // Five insertions of three widgets still measure as three places.
    EXPECT_EQ(row.sizeHint().width(), 3 * 58);
}

TEST_F(CrossFadeAndPullTest, AShownWrapRowFollowsAChildThatGrows)
{
    // A child polished or given a longer text after the row was laid out: the row wraps again
    // and its column gives it the height of its new lines, not the one it had.
    struct Box final : QWidget
    {
        QSize hint{50, 20};

        [[nodiscard]] QSize sizeHint() const override { return hint; }
    };

    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new WrapRow(8, 4);
    column->addWidget(row);
    // The stretch takes the spare height of the window, so the height checks see what the row asks
    // for and not what is left over.
    column->addStretch(1);
    std::vector<Box *> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(new Box);
        row->addWidget(children.back());
    }
    window.resize(200, 200);
    window.show();
    tavrolo::testing::settleEvents();
    // The three need 3 * 50 + 2 * 8 = 166 of the 200 wide window, so they start on one line.
    ASSERT_EQ(row->height(), 20);

    children[2]->hint = {150, 20};
    // A changed sizeHint is not noticed by itself. updateGeometry announces it, and the row has to
    // react through the event loop, as relayout is not called in this test.
    children[2]->updateGeometry();
    tavrolo::testing::settleEvents();
    // The third child would end at 116 + 150 = 266, past 200, so it wraps to y = 20 + 4 = 24. The
    // row is then 24 + 20 = 44 high.
    EXPECT_EQ(children[2]->geometry(), QRect(0, 24, 150, 20));
    EXPECT_EQ(row->height(), 44);

    children[2]->hint = {50, 20};
    children[2]->updateGeometry();
    tavrolo::testing::settleEvents();
    // The way back works too: the child returns to the first line and the row gives up the height
    // of the second.
    EXPECT_EQ(children[2]->x(), 116);
    EXPECT_EQ(row->height(), 20);
}

TEST_F(CrossFadeAndPullTest, ASizeRevealFadesThroughAnEffectOnlyUntilItIsFullyShown)
{
    auto *content = new QWidget;
    content->setFixedHeight(30);
    SizeReveal reveal(content, Qt::Vertical, nullptr, MotionKind::CardReveal);
    // No value means that the content has no opacity effect at all, which is a different state
    // from an effect at 1.0.
    const auto opacity = [content]() -> std::optional<double> {
        const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(content->graphicsEffect());
        return fade ? std::optional(fade->opacity()) : std::nullopt;
    };
    EXPECT_EQ(opacity(), 0.0);
    // With false as the second argument the change is made at once, so it can be checked without
    // running the event loop.
    reveal.setRevealed(true, false);
    EXPECT_EQ(opacity(), std::nullopt);
    reveal.setRevealed(false, false);
    EXPECT_EQ(opacity(), 0.0);
    reveal.setRevealed(true, true);
    runFor(1000);
    // Asserted first, because while the animation is still running the effect is expected to be
    // there.
    ASSERT_EQ(reveal.progress(), 1.0);
    EXPECT_EQ(opacity(), std::nullopt);
}

TEST_F(CrossFadeAndPullTest, AShownSizeRevealGrowsWithItsContent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *first = new QWidget;
    first->setFixedHeight(30);
    column->addWidget(first);
    SizeReveal reveal(content, Qt::Vertical, nullptr, MotionKind::CardReveal);
    reveal.setRevealed(true, false);
    EXPECT_EQ(reveal.height(), 30);
    auto *second = new QWidget;
    second->setFixedHeight(40);
    column->addWidget(second);
    // Adding a widget to a layout only posts a layout request. Delivering requests of that type
    // here, for all receivers, lets the reveal see the new height without a full turn of the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(reveal.height(), 70);
}

} // namespace
} // namespace tavrolo::kit
