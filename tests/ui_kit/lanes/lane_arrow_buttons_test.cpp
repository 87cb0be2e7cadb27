/*
 * Tests which arrow buttons a widget gets for a combination of three flags, and the order in which
 * applyLaneMove reports a move to the owner's callbacks.
 */
#include "ui_kit/lanes/lane_arrow_buttons.h"

#include <gtest/gtest.h>

namespace tavrolo::lanes {
namespace {

// Reduces a bar to its tooltips, so that one comparison covers the buttons and their order.
// Disabled buttons are marked, so the unmarked lists below also prove that the buttons are
// enabled.
QStringList tooltips(const std::vector<ArrowButton> &buttons)
{
    QStringList texts;
    for (const ArrowButton &button : buttons)
        texts << button.tooltip + (button.enabled ? QString() : QStringLiteral(" (off)"));
    return texts;
}

TEST(LaneArrowButtonsTest, FormsOfTheBar)
{
    // Without the first flag there is no bar at all. The second replaces the sideways moves with a
    // width button, and the third makes that button offer half instead of full width.
    EXPECT_TRUE(arrowButtonsFor(false, false, true).empty());
    EXPECT_TRUE(arrowButtonsFor(false, true, true).empty());
    EXPECT_EQ(tooltips(arrowButtonsFor(true, false, true)),
              (QStringList{"Move left", "Move up", "Move down", "Move right"}));
    EXPECT_EQ(tooltips(arrowButtonsFor(true, true, true)),
              (QStringList{"Move up", "Move down", "Make half-width"}));
    const auto half = arrowButtonsFor(true, true, false);
    EXPECT_EQ(half.back().tooltip, QStringLiteral("Make full-width"));
    EXPECT_EQ(half.back().glyph, 0xE167);
    EXPECT_EQ(arrowButtonsFor(true, true, true).back().glyph, 0xE098);
    EXPECT_EQ(arrowButtonsFor(true, true, true).front().iconSize, 16);
    EXPECT_EQ(arrowButtonsFor(true, false, true).at(1).iconSize, 14);
}

TEST(LaneArrowButtonsTest, AMoveAddsTheLaneBeforeTheUpdates)
{
    // The callback logs -99 when it gets no index, which keeps that case apart from the -1 passed
    // on below.
    QStringList calls;
    LaneDashboardCallbacks callbacks{
        .onAddEmptyLane =
            [&](std::optional<int> at) { calls << QString::number(at.value_or(-99)); },
        .onUpdateWidget = [&](const widget_spec::TavroloWidgetSpecV2 &spec) { calls << spec.id(); },
    };
    // The updates are added as b and then a, so the expected log shows that their stored order is
    // kept and not sorted.
    LaneMove move{-1, {}};
    move.updates.push_back(
        widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("b")}));
    move.updates.push_back(
        widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("a")}));
    applyLaneMove(move, callbacks);
    EXPECT_EQ(calls, (QStringList{"-1", "b", "a"}));
}

} // namespace
} // namespace tavrolo::lanes
