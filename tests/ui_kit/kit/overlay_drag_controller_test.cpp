/*
 * Runs whole drags through the controller with synthetic mouse and key events and records what its
 * handlers are told. A drag starts with begin, which takes the pointer in global coordinates, and
 * ends with a release or with Escape. Moves and drops are reported in window coordinates, while
 * the events are sent in the source's own. The picture's position is checked along the way.
 */
#include "ui_kit/kit/overlay/overlay_drag_controller.h"

#include "overlay_test_window.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::OverlayTestWindow;

// Takes a position local to the target and derives the global one, so both agree as they would in
// a real event. The held buttons are the state after the event, which is why a release passes
// NoButton.
void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(
        type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct Recorded
{
    std::vector<QPointF> moves;
    std::optional<QPointF> dropped;
    int cancels = 0;

    // The handlers capture this object's address, so it must stay in place for as long as the drag
    // can call them.
    DragHandlers handlers()
    {
        return {.moved = [this](QPointF at) { moves.push_back(at); },
                .dropped = [this](QPointF at) { dropped = at; },
                .cancelled = [this] { ++cancels; }};
    }
};

TEST(OverlayDragController, ThePictureFollowsThePointerUntilTheRelease)
{
    OverlayTestWindow window;
    auto *source = new QWidget(window.window());
    source->setGeometry(100, 50, 80, 40);
    source->show();
    auto *drag = OverlayDragController::of(source);
    // The controller belongs to the window: a child widget and its window get the same one.
    ASSERT_EQ(drag, OverlayDragController::of(window.window()));
    Recorded recorded;

    drag->begin(source, source->mapToGlobal(QPointF(10, 10)), recorded.handlers());
    ASSERT_NE(drag->picture(), nullptr);
    EXPECT_EQ(drag->picture()->geometry(), QRect(100, 50, 80, 40));
    sendMouse(source, QEvent::MouseMove, {60, 30}, Qt::LeftButton);
    // The pointer is at (100+60, 50+30) = (160, 80) in the window. The grab was at (10, 10) inside
    // the source, so the picture's corner is at (150, 70).
    EXPECT_EQ(drag->picture()->pos(), QPoint(150, 70));
    sendMouse(source, QEvent::MouseButtonRelease, {70, 30}, Qt::NoButton);

    // The release at (170, 80) is reported as the drop only, not as a second move.
    EXPECT_EQ(recorded.moves, (std::vector<QPointF>{QPointF(160, 80)}));
    EXPECT_EQ(recorded.dropped, QPointF(170, 80));
    EXPECT_FALSE(drag->isDragging());
    EXPECT_EQ(drag->picture(), nullptr);
    // Moves after the drop reach nobody.
    sendMouse(source, QEvent::MouseMove, {90, 30}, Qt::NoButton);
    EXPECT_EQ(recorded.moves.size(), 1U);
}

TEST(OverlayDragController, EscapeCancelsWithoutADrop)
{
    OverlayTestWindow window;
    auto *source = new QWidget(window.window());
    source->setGeometry(0, 0, 50, 50);
    source->show();
    Recorded recorded;
    auto *drag = OverlayDragController::of(source);
    drag->begin(
        source, source->mapToGlobal(QPointF(5, 5)), recorded.handlers(), {.showPicture = false});
    EXPECT_EQ(drag->picture(), nullptr);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.window(), &escape);
    EXPECT_EQ(recorded.cancels, 1);
    // The button is still let go after a cancel, and that release must not turn into a drop.
    sendMouse(source, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_FALSE(recorded.dropped);
}

// A small handle drags a larger card: the given picture is held at its hot spot.
TEST(OverlayDragController, AGivenPictureIsHeldAtItsHotSpot)
{
    OverlayTestWindow window;
    auto *handle = new QWidget(window.window());
    handle->setGeometry(100, 50, 20, 20);
    handle->show();
    QPixmap card(200, 60);
    card.fill(Qt::red);
    Recorded recorded;
    auto *drag = OverlayDragController::of(handle);
    drag->begin(handle,
                handle->mapToGlobal(QPointF(5, 5)),
                recorded.handlers(),
                {.picture = card, .hotSpot = QPointF(30, 20)});
    ASSERT_NE(drag->picture(), nullptr);
    // The pointer starts at (105, 55) in the window, and taking off the hot spot (30, 20) gives
    // the corner (75, 35). The size comes from the pixmap, not from the handle.
    EXPECT_EQ(drag->picture()->geometry(), QRect(75, 35, 200, 60));
    sendMouse(handle, QEvent::MouseMove, {15, 5}, Qt::LeftButton);
    EXPECT_EQ(drag->picture()->pos(), QPoint(85, 35));
    sendMouse(handle, QEvent::MouseButtonRelease, {15, 5}, Qt::NoButton);
    // The drop gives the pointer's place, (100+15, 50+5), not the picture's corner.
    EXPECT_EQ(recorded.dropped, QPointF(115, 55));
}

} // namespace
} // namespace tavrolo::kit
