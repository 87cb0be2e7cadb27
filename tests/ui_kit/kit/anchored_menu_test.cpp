/*
 * Opens an anchored menu from a button in a test window, checks where its panel lands, then
 * dismisses it through the barrier and waits for its task to end.
 */
#include "ui_kit/kit/menu/anchored_menu.h"

#include "overlay_test_window.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::OverlayTestWindow;

TEST(AnchoredMenu, SitsAtItsControlPlusTheOffsetAndClosesOnce)
{
    OverlayTestWindow window({900, 600});
    auto *button = new QWidget(window.window());
    button->setGeometry(300, 50, 60, 30);
    int picked = 0;
    std::vector<TavroloMenuItem> items = {
        {.label = QStringLiteral("Run"), .action = [&picked] { ++picked; }}};
    auto task = showAnchoredMenuAt(
        button, items, {.offset = QPointF(0, 4), .constraints = {.minWidth = 200}});
    tavrolo::testing::settleEvents();
    auto *panel = window.find(QStringLiteral("menu-kit"));
    ASSERT_NE(panel, nullptr);
    // The panel starts at the button's left edge, x = 300, and below its bottom edge plus the
    // offset: 50 + 30 + 4 = 54.
    EXPECT_EQ(panel->pos(), QPoint(300, 54));
    EXPECT_GE(panel->width(), 200);
    testing::tapBarrier(window.host());
    tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
    EXPECT_EQ(picked, 0);
    // Read only after the task has ended, so a surface still counted here would be one the closed
    // menu left behind.
    EXPECT_EQ(window.host()->surfaceCount(), 0);
}

} // namespace
} // namespace tavrolo::kit
