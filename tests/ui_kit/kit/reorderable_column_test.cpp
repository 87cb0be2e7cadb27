#include "ui_kit/kit/reorderable_column.h"

#include "overlay_test_window.h"
#include "ui_kit/kit/overlay/overlay_drag_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::OverlayTestWindow;

TEST(ReorderDropSlot, CountsTheItemsWhoseMiddleIsAboveThePointer)
{
    const std::vector<double> middles{50, 150, 250};

    struct Case
    {
        double y;
        int slot;
    };

    for (const Case c : {Case{0, 0}, Case{50, 0}, Case{51, 1}, Case{200, 2}, Case{900, 3}})
        EXPECT_EQ(reorderDropSlot(middles, c.y), c.slot) << c.y;
    EXPECT_EQ(reorderDropSlot({}, 10), 0);
}

TEST(ReorderDropSlot, TheGapsBesideTheItemLeaveItInPlace)
{
    EXPECT_FALSE(reorderMovesItem(1, 1));
    EXPECT_FALSE(reorderMovesItem(1, 2));
    EXPECT_TRUE(reorderMovesItem(1, 0));
    EXPECT_TRUE(reorderMovesItem(1, 3));
}

/// Four 100-px items in a column at the window's top-left, no spacing.
struct ColumnFixture
{
    ColumnFixture()
    {
        column = new ReorderableColumn(window.window());
        column->setSpacing(0);
        std::vector<QWidget *> items;
        for (int i = 0; i < 4; ++i) {
            auto *item = new QWidget;
            item->setFixedHeight(100);
            items.push_back(item);
        }
        column->setItems(std::move(items));
        column->setGeometry(0, 0, 300, 400);
        column->show();
        tavrolo::testing::settleEvents();
        column->setOnReorder([this](int from, int to) { moves.emplace_back(from, to); });
    }

    /// Drags the first item and drops it at y in the column.
    void dragFirstTo(int y)
    {
        QWidget *first = column->itemAt(0);
        column->startDrag(0, first->mapToGlobal(QPointF(10, 10)));
        OverlayDragController::of(column)->drop(column->mapToGlobal(QPointF(10, y)));
    }

    OverlayTestWindow window;
    ReorderableColumn *column;
    std::vector<std::pair<int, int>> moves;
};

TEST(ReorderableColumn, ADropReportsTheGapOnlyWhileReorderingIsOn)
{
    ColumnFixture fixture;
    fixture.dragFirstTo(320);
    EXPECT_TRUE(fixture.moves.empty()) << "reordering is off";
    EXPECT_FALSE(fixture.column->isDragging());

    fixture.column->setReorderEnabled(true);
    fixture.dragFirstTo(320);
    fixture.dragFirstTo(60);
    EXPECT_EQ(fixture.moves, (std::vector<std::pair<int, int>>{{0, 3}}));
}

TEST(ReorderableColumn, OnlyAHeldPressOnTheHandleStartsADrag)
{
    ColumnFixture fixture;
    auto *handle = new QWidget(fixture.column->itemAt(2));
    handle->setGeometry(0, 0, 44, 44);
    handle->show();
    fixture.column->attachHandle(handle, fixture.column->itemAt(2));
    const auto press = [handle](QEvent::Type type, QPoint at) {
        QMouseEvent event(type,
                          QPointF(at),
                          QPointF(handle->mapToGlobal(at)),
                          Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };

    press(QEvent::MouseButtonPress, {10, 10});
    press(QEvent::MouseButtonRelease, {10, 10});
    QTest::qWait(ReorderableColumn::longPressDelay + 50);
    EXPECT_FALSE(fixture.column->isDragging()) << "a tap";

    press(QEvent::MouseButtonPress, {10, 10});
    press(QEvent::MouseMove, {30, 30});
    QTest::qWait(ReorderableColumn::longPressDelay + 50);
    EXPECT_FALSE(fixture.column->isDragging()) << "moved away before the delay";

    press(QEvent::MouseButtonPress, {10, 10});
    QTest::qWait(ReorderableColumn::longPressDelay + 50);
    EXPECT_TRUE(fixture.column->isDragging());
    EXPECT_EQ(fixture.column->shownSlot(), 2);
    OverlayDragController::of(fixture.column)->cancel();
    EXPECT_FALSE(fixture.column->isDragging());
}

} // namespace
} // namespace tavrolo::kit
