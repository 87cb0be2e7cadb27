/*
 * Exercises the overlay host through a real window: surfaces are opened with options that place
 * them, then closed by Escape, by a press outside, by finish or through their anchor. Opening
 * returns an outcome that resolves when the surface closes; it holds the value given to finish, or
 * nothing when the surface was dismissed. Surfaces form a stack, so closing one also closes those
 * above it, and a group lets several count as one for presses outside. Pass-through surfaces leave
 * the pointer and the keyboard to the window below. Further checks cover the scroll area that
 * dialogs use to fit growing content.
 */
#include "overlay_test_window.h"
#include "support/event_turns.h"
#include "ui_kit/kit/fitted_scroll_area.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::clickAt;
using testing::OverlayTestWindow;

// Made without a parent, as opening puts it into the overlay. The minimum size stands for content:
// placements that read the surface hint get this size from it.
QWidget *makeSurface(QSize size)
{
    auto *surface = new QWidget();
    surface->setMinimumSize(size);
    return surface;
}

// Places the surface at a fixed rectangle and ignores the placement input, so a test can reckon in
// window coordinates. The rectangle is captured by value because placement runs after this
// function has returned.
SurfaceOptions at(QRect rect, QString group = {}, bool dismissible = true)
{
    return {Qt::transparent, dismissible, std::move(group), [rect](const PlacementInput &) {
                return rect;
            }};
}

// Sends the key straight to the target, so it works even when the platform gives the test window
// no real keyboard focus.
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
    // The field must hold the focus before the surface opens, as this is the widget the focus has
    // to return to.
    field->setFocus();
    auto *surface = new QWidget();
    auto *button = new QPushButton(QStringLiteral("OK"), surface);
    auto outcome = window.host()->open(surface, at({100, 100, 200, 100}));
    EXPECT_TRUE(window.host()->isVisible());
    EXPECT_EQ(surface->focusWidget(), button);
    pressEscape(button);
    EXPECT_TRUE(outcome->isResolved());
    // Resolved but empty is how a caller tells a dismissal from a surface that finished with a
    // value.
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
    // Being non-dismissible only blocks the user's ways out. The code can still finish the
    // surface, and its value arrives as usual.
    OverlayHost::finish(surface, 5);
    EXPECT_EQ(std::any_cast<int>(outcome->value()), 5);
}

// A dialog's content that gives way to a taller one (a list to a form) gets its room: the
// surface is placed again by its new size hint, and a fitted scroll area grows with what it
// holds up to its maximum.
TEST(OverlayHost, ASurfaceWhoseContentGrowsIsPlacedAgain)
{
    OverlayTestWindow window;
    auto *surface = new QWidget();
    auto *column = new QVBoxLayout(surface);
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    auto *first = new QWidget;
    first->setFixedSize(200, 60);
    inner->addWidget(first);
    auto *area = new FittedScrollArea(content);
    area->setMaximumHeight(300);
    column->addWidget(area);
    // The size is read from the hint on each placement. With a fixed rectangle the surface could
    // not grow.
    window.host()->open(surface, {Qt::transparent, true, {}, [](const PlacementInput &input) {
                                      return QRect(QPoint(10, 10), input.surfaceHint);
                                  }});
    tavrolo::testing::settleEvents();
    const int before = surface->height();

    auto *taller = new QWidget;
    taller->setFixedSize(200, 200);
    inner->addWidget(taller);
    // Layout changes travel as posted events, so the new heights exist only after the loop has
    // run.
    tavrolo::testing::settleEvents();
    // The added widget is 200 high. The bound of 190 leaves some slack for how margins and spacing
    // work out.
    EXPECT_GE(surface->height(), before + 190);
    // 60 + 200 = 260 still fits below the maximum of 300, so both widgets must show without
    // scrolling.
    EXPECT_GE(area->viewport()->height(), 260);

    auto *tallest = new QWidget;
    tallest->setFixedSize(200, 400);
    inner->addWidget(tallest);
    tavrolo::testing::settleEvents();
    // The content now needs at least 660, so the area stops at its maximum.
    EXPECT_EQ(area->height(), 300) << "scrolls past its maximum";
}

// Wrapped text placed at its height for the width it gets shows whole: no scroll bar over its
// right edge, also after the area was once too small for it.
TEST(OverlayHost, WrappedTextThatFitsItsAreaHasNoScrollBar)
{
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *text =
        new QLabel(QString(QStringLiteral("words that wrap over several lines ")).repeated(12));
    text->setWordWrap(true);
    inner->addWidget(text);
    FittedScrollArea area(content);
    ASSERT_TRUE(area.hasHeightForWidth());
    // Starts too small on purpose, so that a scroll bar exists which the later sizes must get rid
    // of.
    area.resize(200, 60);
    area.show();
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(area.verticalScrollBar()->isVisible()) << "too small: it scrolls";

    // The second width is narrower, so the text wraps into more lines and the height has to be
    // asked for again.
    for (const int width : {400, 300}) {
        SCOPED_TRACE(width);
        area.resize(width, area.heightForWidth(width));
        tavrolo::testing::settleEvents();
        EXPECT_FALSE(area.verticalScrollBar()->isVisible());
        // The content gets the full width, so no strip is kept free for a scroll bar.
        EXPECT_EQ(content->width(), width);
        // The area adds no height of its own. A frame counted on one side only would make the text
        // scroll by a few pixels.
        EXPECT_EQ(area.heightForWidth(width), content->heightForWidth(width));
    }
}

TEST(OverlayHost, AListInsideAPopoverIsNotOutsideIt)
{
    OverlayTestWindow window;
    auto *host = window.host();
    auto popover = host->open(makeSurface({300, 300}), at({100, 100, 300, 300}, "picker"));
    // Both surfaces share the group "picker". The point (350, 350) pressed next lies inside the
    // popover, which spans 100 to 400, but outside the list, which spans 150 to 250.
    auto list = host->open(makeSurface({100, 100}), at({150, 150, 100, 100}, "picker"));
    // A press on the popover, outside the list: only the list closes.
    clickAt(host->topSurface()->parentWidget(), {350, 350});
    EXPECT_TRUE(list->isResolved());
    EXPECT_FALSE(popover->isResolved());
    // The list is opened again so that the next press, at (900, 700), has two surfaces of the
    // group to close.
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
    // Finishing the lower surface hands the value to that one only. The upper one is closed along
    // with it and resolves empty, as if dismissed.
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
    // The anchor ends at y = 130 and a gap of 4 follows, which gives 134.
    EXPECT_EQ(popover->geometry(), QRect(100, 134, 200, 300));
    anchor->move(400, 700);
    // Below the moved anchor the popover would run from 734 to 1034, past the height of 800. It
    // flips above instead: 700 - 4 - 300 = 396. The new place is there right after the move,
    // without settling events.
    EXPECT_EQ(popover->geometry(), QRect(400, 396, 200, 300));
    delete anchor;
    // Unlike a move, the loss of the anchor is checked only after the event loop has run.
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(outcome->isResolved());
}

// Keeps the default of being dismissible, so a test that sees Escape ignored is seeing the effect
// of passing through.
SurfaceOptions passingThrough(QRect rect, QWidget *anchor = nullptr)
{
    SurfaceOptions options = at(rect);
    options.passThrough = true;
    options.anchor = anchor;
    return options;
}

TEST(OverlayHost, PassThroughSurfaceTakesThePointerOnlyOverItself)
{
    OverlayTestWindow window;
    auto *below = new QWidget(window.window());
    below->setGeometry(0, 0, 1000, 800);
    below->show();
    auto *field = new QLineEdit(below);
    field->show();
    window.window()->activateWindow();
    field->setFocus();
    auto *host = window.host();
    auto *card = makeSurface({200, 100});
    auto outcome = host->open(card, passingThrough({300, 200, 200, 100}));

    // The points at x = 300 and x = 299 pin the left edge: the first pixel belongs to the card,
    // the one before it to the window. The field sits at the top left of the widget below, so (5,
    // 5) finds it.
    const struct
    {
        QPoint point;
        QWidget *under;
    } cases[] = {
        {{400, 250}, card},
        {{300, 200}, card},
        {{299, 250}, below},
        {{600, 250}, below},
        {{5, 5}, field},
    };

    for (const auto &c : cases)
        EXPECT_EQ(window.window()->childAt(c.point), c.under) << c.point.x() << "," << c.point.y();
    // The user's field keeps the keyboard, and neither Escape nor a press elsewhere closes it.
    EXPECT_EQ(window.window()->focusWidget(), field);
    // The key goes to the card itself, the case most likely to close it, and the card still stays
    // open.
    pressEscape(card);
    clickAt(below, {600, 250});
    EXPECT_FALSE(outcome->isResolved());

    // A dialog above it brings back the barrier over the whole window, and takes it away again.
    auto *dialog = makeSurface({100, 100});
    auto dialogOutcome = host->open(dialog, at({0, 0, 100, 100}));
    // The point lies outside both surfaces. With the dialog open it hits the dialog's parent,
    // which acts as the barrier, and no longer the widget below.
    EXPECT_EQ(window.window()->childAt(600, 250), dialog->parentWidget());
    OverlayHost::finish(dialog);
    EXPECT_EQ(window.window()->childAt(600, 250), below);
    EXPECT_EQ(window.window()->childAt(400, 250), card);

    OverlayHost::finish(card);
    EXPECT_TRUE(outcome->isResolved());
    // The card never took the focus, so closing it must not move the focus either.
    EXPECT_EQ(window.window()->focusWidget(), field);
    EXPECT_FALSE(host->isVisible());
}

TEST(OverlayHost, TwoPassThroughSurfacesEachTakeOnlyTheirOwnPlace)
{
    OverlayTestWindow window;
    auto *below = new QWidget(window.window());
    below->setGeometry(0, 0, 1000, 800);
    below->show();
    auto *first = makeSurface({100, 100});
    auto *second = makeSurface({100, 100});
    window.host()->open(first, passingThrough({100, 100, 100, 100}));
    window.host()->open(second, passingThrough({500, 100, 100, 100}));
    // Two surfaces must not add up to one large region: the gap between them, at x = 350, still
    // reaches the widget below.
    EXPECT_EQ(window.window()->childAt(150, 150), first);
    EXPECT_EQ(window.window()->childAt(550, 150), second);
    EXPECT_EQ(window.window()->childAt(350, 150), below);
    // One that shrinks gives the pointer back where it was.
    second->setMinimumSize(20, 20);
    second->setGeometry(500, 100, 20, 20);
    EXPECT_EQ(window.window()->childAt(550, 150), below);
}

TEST(OverlayHost, PassThroughSurfaceFollowsItsAnchorThroughItsParentsAndGoesWhenItHides)
{
    OverlayTestWindow window;
    auto *panel = new QWidget(window.window());
    panel->setGeometry(0, 0, 300, 800);
    auto *item = new QWidget(panel);
    item->setGeometry(20, 100, 200, 40);
    panel->show();
    auto *popup = makeSurface({150, 80});
    // The rectangle is left empty because the placement is replaced just below.
    SurfaceOptions options = passingThrough({}, item);
    options.place = [](const PlacementInput &input) {
        return QRect(input.anchor->topRight() + QPoint(9, 0), input.surfaceHint);
    };
    auto outcome = window.host()->open(popup, options);
    // QRect's right edge is the last pixel inside, 20 + 200 - 1 = 219, and 9 more gives 228.
    EXPECT_EQ(popup->geometry(), QRect(228, 100, 150, 80));
    // The panel slides, not the item: the popup still sits beside it.
    panel->move(50, -30);
    // The item's own geometry has not changed, so the host has to notice moves of the anchor's
    // parents too. The popup shifts by the same (50, -30).
    EXPECT_EQ(popup->geometry(), QRect(278, 70, 150, 80));
    EXPECT_EQ(window.window()->childAt(300, 100), popup);
    EXPECT_FALSE(outcome->isResolved());
    // Hiding the panel hides the item inside it. The popup closes within this call and resolves
    // without a value.
    panel->hide();
    EXPECT_TRUE(outcome->isResolved());
    EXPECT_FALSE(outcome->value().has_value());
}

TEST(OverlayHost, AwaitedSurfaceResumesOnALaterTurn)
{
    OverlayTestWindow window;
    auto *surface = makeSurface({50, 50});
    auto outcome = window.host()->open(surface, at({0, 0, 50, 50}));
    bool resumed = false;
    // The lambda captures nothing and takes what it needs as parameters. Parameters are kept in
    // the coroutine's frame, while captures would live in the lambda object, which is gone once
    // this statement ends. The flag is a reference, so it has to outlive the task.
    auto waiter = [](std::shared_ptr<SurfaceOutcome> awaited, bool &flag) -> QCoro::Task<int> {
        const std::any value = co_await awaitOutcome(std::move(awaited));
        flag = true;
        co_return std::any_cast<int>(value);
    }(outcome, resumed);
    OverlayHost::finish(surface, 9);
    // Not inside the closing call: the surface is gone before the caller runs on.
    EXPECT_FALSE(resumed);
    // Waiting here lets the event loop run, which is when the coroutine goes on and returns the 9.
    EXPECT_EQ(tavrolo::testing::awaitTask(std::move(waiter)), 9);
}

} // namespace
} // namespace tavrolo::kit
