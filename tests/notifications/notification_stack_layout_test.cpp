/*
 * Checks the card rectangles computed from an area, the cards' wished widths and a height
 * callback, without any widgets.
 */
#include "notifications/notification_stack_layout.h"

#include <gtest/gtest.h>

namespace tavrolo::notifications {
namespace {

TEST(NotificationStackLayoutTest, CardsStandInTheBottomRightCornerNewestLowest)
{
    struct Case
    {
        const char *name;
        QRect area;
        std::vector<int> widths;
        std::vector<int> heights;
        std::vector<QRect> expected;
    };

    // Margins are 16 and the stack is built upwards. With two cards the lower starts at 800 - 16 -
    // 60 = 724 and the upper at 724 - 8 - 80 = 636. In the narrow area the width is 300 - 2 * 16 =
    // 268.
    const std::vector<Case> cases{
        {"one card", {0, 0, 1000, 800}, {300}, {80}, {{684, 704, 300, 80}}},
        {"two cards, 8 apart, aligned right",
         {0, 0, 1000, 800},
         {300, 200},
         {80, 60},
         {{684, 636, 300, 80}, {784, 724, 200, 60}}},
        {"wide texts wrap at 400", {0, 0, 1000, 800}, {900}, {120}, {{584, 664, 400, 120}}},
        {"a narrow area keeps its margins", {0, 0, 300, 400}, {900}, {50}, {{16, 334, 268, 50}}},
        {"an offset area", {100, 50, 1000, 800}, {300}, {80}, {{784, 754, 300, 80}}},
        {"no cards", {0, 0, 1000, 800}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rects = layoutNotificationStack(
            c.area, c.widths, [&](std::size_t card, int) { return c.heights[card]; });
        EXPECT_EQ(rects, c.expected);
    }
}

} // namespace
} // namespace tavrolo::notifications
