/*
 * Exercises the overlay host through the life of a surface: it is opened with placement options,
 * then closed by Escape, an outside press, a finish call or the loss of its anchor. Opening
 * returns an outcome that tells how it ended: resolved with a value after finish, resolved without
 * one after a dismissal. The tests also cover stacking, grouped surfaces, focus and coroutines
 * that await an outcome.
 */
#include "overlay_test_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::clickAt;
using testing::OverlayTestWindow;

QWidget *makeSurface(QSize size)
{
    auto *surface = new QWidget();
    surface->setMinimumSize(size);
    return surface;
}

// Builds options that place a surface at a fixed rectangle whatever the placement input says; the
// rectangle is captured by value because the callback outlives this call.
SurfaceOptions at(QRect rect, QString group = {}, bool dismissible = true)
{
    return {Qt::transparent, dismissible, std::move(group), [rect](const PlacementInput &) {
                return rect;
            }};
}

void pressEscape(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST(OverlayHost, EscapeDismissesTheTopSurfaceAndFocusReturns)
{
    OverlayTestWindow window;
    auto *field = new QLineEdit(window.window());
    field->show();
    window.window()->activateWindow();
    field->setFocus();
    auto *surface = new QWidget();
    auto *button = new QPushButton(QStringLiteral("OK"), surface);
    auto outcome = window.host()->open(surface, at({100, 100, 200, 100}));
    EXPECT_TRUE(window.host()->isVisible());
    // Opening moves the focus into the surface; closing must hand it back to the field.
    EXPECT_EQ(surface->focusWidget(), button);
    pressEscape(button);
    EXPECT_TRUE(outcome->isResolved());
    EXPECT_FALSE(outcome->value().has_value());
    EXPECT_EQ(window.window()->focusWidget(), field);
    EXPECT_FALSE(window.host()->isVisible());
}

TEST(OverlayHost, NonDismissibleSurfaceIgnoresEscapeAndBarrier)
{
    OverlayTestWindow window;
    auto *surface = makeSurface({100, 100});
    auto outcome = window.host()->open(surface, at({100, 100, 100, 100}, {}, false));
    pressEscape(surface);
    testing::tapBarrier(window.host());
    EXPECT_FALSE(outcome->isResolved());
    // The dismissible flag blocks only the user's ways out; finishing from code still closes the
    // surface and delivers its value.
    OverlayHost::finish(surface, 5);
    EXPECT_EQ(std::any_cast<int>(outcome->value()), 5);
}

TEST(OverlayHost, AListInsideAPopoverIsNotOutsideIt)
{
    OverlayTestWindow window;
    auto *host = window.host();
    // Both surfaces share a group name, which makes a press on the popover count as inside the
    // group.
    auto popover = host->open(makeSurface({300, 300}), at({100, 100, 300, 300}, "picker"));
    auto list = host->open(makeSurface({100, 100}), at({150, 150, 100, 100}, "picker"));
    // A press on the popover, outside the list: only the list closes.
    clickAt(host->topSurface()->parentWidget(), {350, 350});
    EXPECT_TRUE(list->isResolved());
    EXPECT_FALSE(popover->isResolved());
    auto again = host->open(makeSurface({100, 100}), at({150, 150, 100, 100}, "picker"));
    // Outside the whole group: both close.
    clickAt(host->topSurface()->parentWidget(), {900, 700});
    EXPECT_TRUE(again->isResolved());
    EXPECT_TRUE(popover->isResolved());
    EXPECT_EQ(host->surfaceCount(), 0);
}

TEST(OverlayHost, ClosingASurfaceClosesThoseOpenedAboveIt)
{
    OverlayTestWindow window;
    auto *host = window.host();
    auto *lower = makeSurface({100, 100});
    auto first = host->open(lower, at({0, 0, 100, 100}));
    auto second = host->open(makeSurface({100, 100}), at({200, 0, 100, 100}));
    // Finishing the lower surface gives the value to it alone; the one above is dismissed without
    // a value.
    OverlayHost::finish(lower, QStringLiteral("done"));
    EXPECT_EQ(std::any_cast<QString>(first->value()), QStringLiteral("done"));
    EXPECT_TRUE(second->isResolved());
    EXPECT_FALSE(second->value().has_value());
}

TEST(OverlayHost, AnchoredPopoverFlipsAndFollowsItsAnchor)
{
    OverlayTestWindow window({1000, 800});
    auto *anchor = new QWidget(window.window());
    anchor->setGeometry(100, 100, 80, 30);
    anchor->show();
    auto *popover = makeSurface({200, 300});
    SurfaceOptions options;
    options.anchor = anchor;
    options.place = [](const PlacementInput &input) {
        return placeUnderAnchor(*input.anchor, input.surfaceHint, input.area);
    };
    auto outcome = window.host()->open(popover, options);
    // The anchor ends at y 130 and the popover starts 4 below it, at 134.
    EXPECT_EQ(popover->geometry(), QRect(100, 134, 200, 300));
    anchor->move(400, 700);
    // Below the moved anchor the popover would reach 734 + 300 = 1034, past the height of 800, so
    // it flips above: 700 - 4 - 300 = 396. No events are processed in between, so the move itself
    // must trigger the new placement.
    EXPECT_EQ(popover->geometry(), QRect(400, 396, 200, 300));
    delete anchor;
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(outcome->isResolved());
}

TEST(OverlayHost, AwaitedSurfaceResumesOnALaterTurn)
{
    OverlayTestWindow window;
    auto *surface = makeSurface({50, 50});
    auto outcome = window.host()->open(surface, at({0, 0, 50, 50}));
    bool resumed = false;
    // The lambda object is gone once this statement ends, while the coroutine is still suspended.
    // What it needs is therefore passed as parameters, which live in the coroutine frame, and not
    // captured; the flag is a reference to a local that outlives the wait.
    auto waiter = [](std::shared_ptr<SurfaceOutcome> awaited, bool &flag) -> QCoro::Task<int> {
        const std::any value = co_await awaitOutcome(std::move(awaited));
        flag = true;
        co_return std::any_cast<int>(value);
    }(outcome, resumed);
    OverlayHost::finish(surface, 9);
    // Not inside the closing call: the surface is gone before the caller runs on.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(tavrolo::testing::awaitTask(std::move(waiter)), 9);
}

} // namespace
} // namespace tavrolo::kit
