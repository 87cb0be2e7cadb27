/*
 * Runs hoverCardBeside over a table of anchors with one fixed card and window, so the anchor alone
 * decides each outcome.
 */
#include "ui_kit/calendars/hover_card_placement.h"

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

// A 100 x 50 card, 10 from its anchor and 20 inside a 500 x 400 window.
TEST(HoverCardPlacementTest, CardKeepsItsGapAndTheWindowMargin)
{
    const HoverCardRoom room{.card = QSizeF(100, 50), .gap = 10, .margin = 20};
    const QSizeF window(500, 400);

    // The card may reach x = 500 - 20 = 480. An anchor at 330 ends at 370, so the card spans 380
    // to 480 and fits; at 331 it would end at 481 and goes to 331 - 10 - 100 = 221 instead.
    const struct
    {
        const char *name;
        QRectF anchor;
        QPointF expected;
    } cases[] = {
        {"right of the anchor, level with it", {50, 100, 40, 30}, {100, 100}},
        {"just fits on the right", {330, 100, 40, 30}, {380, 100}},
        {"one past the right margin flips to the left", {331, 100, 40, 30}, {221, 100}},
        {"pulled up above the bottom margin", {50, 340, 40, 30}, {100, 330}},
        {"never above the top margin", {50, 5, 40, 30}, {100, 20}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(hoverCardBeside(c.anchor, window, room), c.expected) << c.name;
}

} // namespace
} // namespace tavrolo::calendars
