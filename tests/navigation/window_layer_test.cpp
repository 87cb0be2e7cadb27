/*
 * Drives the widgets that show the managed windows and checks that input on them ends in the
 * controller's records. The layer keeps a frame for each record, and dragging, resizing and
 * snapping read the rectangle from the controller, apply the frame rules and write it back. The
 * last tests build a frame without layer or controller, to check its panels, buttons and resize
 * callback alone. Where a check depends on painting, layout or deferred deletion, the events are
 * settled first.
 */
#include "navigation/window_layer.h"

#include "navigation/resizable_window_frame.h"
#include "navigation/window_manager_controller.h"
#include "navigation_fakes.h"
#include "support/event_turns.h"
#include "support/paint_counter.h"
#include "support/pointer_moves.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

// The layer is declared last, so it is destroyed before the host and the controller it was built
// with.
class WindowLayerTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so the layer already exists when its host gets this size.
    WindowLayerTest() { m_host.resize(1280, 1000); }

    // Returns the editor so a test can type into it while its window exists; closing the window
    // deletes the content.
    QLineEdit *openWithEditor(const QString &title)
    {
        auto *editor = new QLineEdit;
        m_manager.openInDetailView(editor, title);
        return editor;
    }

    // Dereferences the optional without a check, so pass the id of an open window.
    QRectF rectOf(const QString &id) { return *m_manager.getDetailViewPositionById(id); }

    testing::FakeNavigator m_navigator{QSizeF(1280, 1000)};
    TavroloWindowManagerController m_manager;
    QWidget m_host;
    WindowLayer m_layer{m_manager, &m_host};
};

TEST_F(WindowLayerTest, OneFramePerWindowNamedByItsIdAndRaisedInListOrder)
{
    openWithEditor(QStringLiteral("Run"));
    openWithEditor(QStringLiteral("Run"));
    ASSERT_NE(m_layer.frameOf(QStringLiteral("window_0")), nullptr);
    auto *second = m_layer.frameOf(QStringLiteral("window_1"));
    ASSERT_NE(second, nullptr);
    // The object name is "window_" followed by the id, and the id itself starts with "window_",
    // hence the doubled prefix.
    EXPECT_EQ(second->objectName(), QStringLiteral("window_window_1"));
    EXPECT_NE(second->findChild<QWidget *>(QStringLiteral("window_content_window_1")), nullptr);
    // Qt keeps sibling widgets in stacking order in the parent's child list, so a higher index
    // means the frame lies on top.
    EXPECT_GT(m_host.children().indexOf(second),
              m_host.children().indexOf(m_layer.frameOf(QStringLiteral("window_0"))));
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(m_layer.frameOf(QStringLiteral("window_0"))->isActive());
}

// What a window covers of the page beneath is not painted with the window's content: a change
// inside the window, moved or not, paints the window alone, while the page still shows through
// round its corners and shadow.
TEST_F(WindowLayerTest, AChangeInsideAWindowDoesNotPaintThePageBeneathIt)
{
    // Stands in for the page. It fills its background and is lowered under the frames, so the
    // counter rises whenever Qt has to paint what lies beneath a window.
    auto *beneath = new QWidget(&m_host);
    beneath->setAutoFillBackground(true);
    beneath->setGeometry(m_host.rect());
    beneath->lower();
    const tavrolo::testing::PaintCounter beneathPaints(*beneath);
    m_host.show();
    QLineEdit *editor = openWithEditor(QStringLiteral("Notes"));
    ResizableWindowFrame *frame = m_layer.frameOf(QStringLiteral("window_0"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isFramed());
    tavrolo::testing::settleEvents();
    // Proves that the counter works at all; without a first paint, the zeros expected below would
    // mean nothing.
    ASSERT_GT(beneathPaints.count, 0);

    // Counts the paints of the page caused by one edit. The text grows on each call so there is a
    // real change, and settling afterwards catches paints that were only scheduled.
    const auto paintsOfAChangeInside = [&] {
        const int before = beneathPaints.count;
        editor->setText(editor->text() + u'x');
        editor->repaint();
        tavrolo::testing::settleEvents();
        return beneathPaints.count - before;
    };
    EXPECT_EQ(paintsOfAChangeInside(), 0);
    frame->move(frame->pos() + QPoint(40, 30));
    // Moving the frame may itself repaint the page, so those paints are let through before the
    // next count starts.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(paintsOfAChangeInside(), 0);

    const int before = beneathPaints.count;
    // The counter-check: a strip that covers the shadow margin is not opaque, so updating it must
    // paint the page as well.
    frame->update(QRect(QPoint(0, 0), QSize(ResizableWindowFrame::shadowMargin + 2, 40)));
    tavrolo::testing::settleEvents();
    EXPECT_GT(beneathPaints.count, before) << "the page shows through the frame's shadow";
}

// Hiding must not rebuild the frame. The same frame pointer comes back after the restore, and with
// it the editor and its unsaved text.
TEST_F(WindowLayerTest, AHiddenWindowKeepsItsInputWhenRestored)
{
    m_host.show();
    QLineEdit *editor = openWithEditor(QStringLiteral("Notes"));
    editor->setText(QStringLiteral("half-written note"));
    ResizableWindowFrame *frame = m_layer.frameOf(QStringLiteral("window_0"));
    m_manager.hideDetailViewWindowById(QStringLiteral("window_0"));
    EXPECT_TRUE(frame->isHidden());
    m_manager.restoreTab(QStringLiteral("window_0"));
    EXPECT_EQ(m_layer.frameOf(QStringLiteral("window_0")), frame);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(editor->text(), QStringLiteral("half-written note"));
}

TEST_F(WindowLayerTest, DragResizeAndSnapGoThroughTheRules)
{
    openWithEditor(QStringLiteral("Run"));
    const QString id = QStringLiteral("window_0");
    // Sets a known rectangle first, so the expected numbers do not depend on where the window
    // opened.
    m_manager.updateDetailViewPositionById(id, {300, 100, 400, 300});
    m_layer.drag(id, {-5000, -500});
    // 300 - 5000 is held at 100 - 400 = -300, and 100 - 500 at the top limit of 30.
    EXPECT_EQ(rectOf(id), QRectF(-300, 30, 400, 300));

    m_manager.updateDetailViewPositionById(id, {500, 100, 300, 400});
    m_layer.resize(id, {150, 0}, ResizeDirection::left);
    // The left edge would reach 650 but stops at 600, where 200 px of width remain.
    EXPECT_EQ(rectOf(id), QRectF(600, 100, 200, 400));

    m_layer.snap(id, SnapPosition::fullScreen);
    EXPECT_EQ(rectOf(id), QRectF(4, 34, 1232, 886));
    // Snapping marks the record as animated, so the flag is checked along with the rectangle.
    EXPECT_TRUE(m_manager.windows()().front().animate);
    // Unknown ids change nothing.
    m_layer.drag(QStringLiteral("window_9"), {10, 10});
}

// Goes through a real mouse event on the title bar and must give the same rectangle as snapping to
// full screen by call.
TEST_F(WindowLayerTest, ATitleDoubleClickSnapsToTheFullWorkspace)
{
    m_host.show();
    openWithEditor(QStringLiteral("Run"));
    ResizableWindowFrame *frame = m_layer.frameOf(QStringLiteral("window_0"));
    QTest::mouseDClick(frame->titleBar(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(rectOf(QStringLiteral("window_0")), QRectF(4, 34, 1232, 886));
}

// The layer stands beside the sidebar and under the top bar, smaller than the main window:
// windows open, tile and cascade inside it.
TEST_F(WindowLayerTest, WindowsArePlacedInsideTheLayerNotTheWholeWindow)
{
    // Smaller than the 1280 × 1000 the navigator reports. If windows were placed by the
    // navigator's size, they could end at x = 1231, outside this layer, and the checks below would
    // fail.
    m_host.resize(1190, 830);
    m_host.show();
    tavrolo::testing::settleEvents();
    const QRectF layer(QPointF(0, 0), QSizeF(m_host.size()));
    // Counts 1 to 4 pass through the single window, the column layouts and the cascade, and all
    // open windows are checked again after each opening.
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        openWithEditor(QStringLiteral("Session"));
        for (const TavroloDetailViewWindow &window : m_manager.windows()())
            EXPECT_TRUE(layer.contains(window.rect)) << window.id.toStdString();
    }
    // Two side by side share the layer's width.
    m_manager.removeDetailViewWindow(3);
    // Removing from the end first keeps the lower indexes valid; window_0 and window_1 remain.
    m_manager.removeDetailViewWindow(2);
    // Restoring a window that is already visible focuses it. Hiding and restoring window_1 then
    // lays the two out again.
    m_manager.restoreTab(QStringLiteral("window_0"));
    m_manager.hideDetailViewWindowById(QStringLiteral("window_1"));
    m_manager.restoreTab(QStringLiteral("window_1"));
    const auto &windows = m_manager.windows()();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_DOUBLE_EQ(windows[0].rect.width(), windows[1].rect.width());
    EXPECT_GT(windows[0].rect.width(), 550);
    EXPECT_LE(windows[1].rect.right(), layer.right());
}

TEST_F(WindowLayerTest, ClosingAndHidingFromTheTitleBar)
{
    m_host.show();
    openWithEditor(QStringLiteral("A"));
    ResizableWindowFrame *frame = m_layer.frameOf(QStringLiteral("window_0"));
    auto *hide = frame->findChild<QWidget *>(QStringLiteral("window_hide_button"));
    ASSERT_NE(hide, nullptr);
    // Hiding leaves the record in place with isVisible off, whereas the close button further down
    // removes the record.
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_FALSE(m_manager.windows()().front().isVisible);
    m_manager.restoreTab(QStringLiteral("window_0"));
    auto *close = frame->findChild<QWidget *>(QStringLiteral("window_close_button"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(m_manager.windows()().empty());
    // The record is gone at once, but the frame is checked only after pending events have run.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_layer.frameOf(QStringLiteral("window_0")), nullptr);
}

// The contents get a width of 624 because the shadow margin is added on both sides. The tolerance
// of 3 px absorbs the splitter handles and the rounding to whole pixels.
TEST(ResizableWindowFrameTest, ThreeChildrenGiveThirdsAndNoPanelBelowATenth)
{
    ResizableWindowFrame frame(
        {new QWidget, new QWidget, new QWidget}, QStringLiteral("Compare"), true, {});
    frame.resize(624 + 2 * ResizableWindowFrame::shadowMargin, 400);
    frame.show();
    tavrolo::testing::settleEvents();
    ASSERT_NE(frame.panels(), nullptr);
    const QList<int> sizes = frame.panels()->sizes();
    ASSERT_EQ(sizes.size(), 3);
    for (int size : sizes)
        EXPECT_NEAR(size, frame.panels()->width() / 3.0, 3.0);
    // Asks for far less than a tenth for the first panel; its minimum width has to hold against
    // the request.
    frame.panels()->setSizes({1, 1000, 1000});
    tavrolo::testing::settleEvents();
    EXPECT_GE(frame.panels()->sizes()[0], static_cast<int>(frame.panels()->width() * 0.1));
}

// A frame with no actions has no buttons to close or hide and no resize handles, and a single
// child gets no splitter, so panels() is null.
TEST(ResizableWindowFrameTest, WithoutActionsOnlyTheTitleAndSnapMenuShow)
{
    ResizableWindowFrame frame({new QWidget}, QStringLiteral("Pushed"), false, {});
    EXPECT_EQ(frame.findChild<QWidget *>(QStringLiteral("window_close_button")), nullptr);
    EXPECT_EQ(frame.findChild<QWidget *>(QStringLiteral("window_hide_button")), nullptr);
    EXPECT_NE(frame.findChild<QWidget *>(QStringLiteral("window_snap_menu_button")), nullptr);
    EXPECT_EQ(frame.findChild<QWidget *>(QStringLiteral("window_resize_handle")), nullptr);
    EXPECT_EQ(frame.panels(), nullptr);
}

// The pointer goes from (2, 100) to (12, 130), a movement of (10, 30), and the left handle reports
// (10, 0).
TEST(ResizableWindowFrameTest, DraggingAHandleReportsItsAxis)
{
    std::vector<std::pair<QPointF, ResizeDirection>> calls;
    ResizableWindowFrame frame(
        {new QWidget},
        QStringLiteral("W"),
        true,
        {.onResize = [&](QPointF delta, ResizeDirection d) { calls.emplace_back(delta, d); }});
    frame.resize(424, 324);
    frame.show();
    tavrolo::testing::settleEvents();
    QWidget *left = nullptr;
    // The handles share one object name, so the wanted one is found by the direction stored as an
    // integer property.
    for (auto *handle : frame.findChildren<QWidget *>(QStringLiteral("window_resize_handle")))
        if (handle->property("resizeDirection").toInt() == static_cast<int>(ResizeDirection::left))
            left = handle;
    ASSERT_NE(left, nullptr);
    QTest::mousePress(left, Qt::LeftButton, {}, QPoint(2, 100));
    EXPECT_TRUE(frame.isResizing());
    // A move event names no button as its cause but carries the held left button, which is what
    // makes it a drag.
    tavrolo::testing::sendMouseEvent(
        *left, QEvent::MouseMove, QPointF(12, 130), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(12, 130));
    EXPECT_FALSE(frame.isResizing());
    // Releasing at the point of the last move must not report a second time.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, QPointF(10, 0));
    EXPECT_EQ(calls[0].second, ResizeDirection::left);
}

} // namespace
} // namespace tavrolo::navigation
