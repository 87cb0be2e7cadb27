/*
 * Checks which layout changes a card move produces, without applying them. Each case lists the
 * stored widgets, names one to move and gives the expected changes as the compact texts of
 * placesOf. The local move helper looks the card up, derives its size and calls planLaneMove,
 * whose result holds the changed widgets and, when a lane has to be created, its number. Vertical
 * and sideways moves have a table each, followed by the width toggle, the checks of which moves
 * are possible, and numbers at the limits of int.
 */
#include "ui_kit/lanes/lane_moves.h"

#include "lane_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::lanes {
namespace {

using testing::placedWidget;
using testing::placesOf;
using widget_spec::TavroloWidgetSpecV2;
using Widgets = std::vector<TavroloWidgetSpecV2>;

// An unknown id throws, so a mistyped case fails instead of moving another card. The result refers
// into widgets, which must outlive it.
const TavroloWidgetSpecV2 &byId(const Widgets &widgets, const char *id)
{
    for (const auto &widget : widgets) {
        if (widget.id() == QLatin1String(id))
            return widget;
    }
    throw std::runtime_error(id);
}

// The size follows from the stored width, above 2 being full, so a case makes a half card by
// giving it width 2.
LaneMove move(LaneMoveKind kind, const Widgets &widgets, const char *id)
{
    const TavroloWidgetSpecV2 &widget = byId(widgets, id);
    const LaneWidgetSize size =
        widget.layout().width > 2 ? LaneWidgetSize::Full : LaneWidgetSize::Half;
    return planLaneMove(kind, {widget, size, widgets});
}

TEST(LaneMovesTest, MovesUpAndDownWithinAndAcrossSectionsAndLanes)
{
    using enum LaneMoveKind;

    struct Case
    {
        const char *name;
        LaneMoveKind kind;
        Widgets widgets;
        const char *moved;
        QStringList updates;
    };

    // Within a section a move swaps orders with the nearest neighbour, so gaps such as 0, 4, 7
    // survive. Moving down into another section inserts at order 0 and shifts its cards by one;
    // moving up appends after the highest order, 3 + 1 = 4 in the last case. Leaving the lane also
    // closes the gap left behind, as d goes from 1 to 0 there, while a move up between sections of
    // one lane leaves d at 1. The next lane is the next one present, so lane 0 is followed by lane
    // 3.
    const std::vector<Case> cases = {
        {"up swaps with the nearest order above",
         Up,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 0, 0, 4), placedWidget("c", 0, 0, 7)},
         "c",
         {"c@0/0/4", "b@0/0/7"}},
        {"down swaps with the nearest order below",
         Down,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 0, 0, 4), placedWidget("c", 0, 0, 7)},
         "a",
         {"a@0/0/4", "b@0/0/0"}},
        {"up from the top of section 2 goes to the end of section 1",
         Up,
         {placedWidget("a", 0, 1, 0),
          placedWidget("b", 0, 1, 1),
          placedWidget("c", 0, 2, 0),
          placedWidget("d", 0, 2, 1)},
         "c",
         {"c@0/1/2"}},
        {"up with nothing above in the section does nothing",
         Up,
         {placedWidget("a", 0, 0, 2), placedWidget("b", 0, 0, 3)},
         "a",
         {}},
        {"down from the bottom of a section shifts the next one",
         Down,
         {placedWidget("a", 0, 0, 0),
          placedWidget("b", 0, 0, 1),
          placedWidget("c", 0, 1, 0),
          placedWidget("d", 0, 1, 1)},
         "b",
         {"c@0/1/1", "d@0/1/2", "b@0/1/0"}},
        {"single lane: up from the very top does nothing",
         Up,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 0, 1, 0)},
         "a",
         {}},
        {"single lane: down from the very bottom does nothing",
         Down,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 0, 1, 0)},
         "b",
         {}},
        {"down from the bottom of a lane goes to the top of the next lane",
         Down,
         {placedWidget("a", 0, 0, 0),
          placedWidget("b", 0, 0, 1),
          placedWidget("c", 3, 1, 0),
          placedWidget("d", 3, 2, 0)},
         "b",
         {"c@3/1/1", "b@3/1/0"}},
        {"down from the bottom of the last lane wraps to the first",
         Down,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 1, 0, 0)},
         "b",
         {"a@0/0/1", "b@0/0/0"}},
        {"up from the top of a lane goes to the end of the previous lane's last section",
         Up,
         {placedWidget("a", 0, 0, 0),
          placedWidget("b", 0, 2, 3),
          placedWidget("c", 1, 0, 0),
          placedWidget("d", 1, 0, 1)},
         "c",
         {"d@1/0/0", "c@0/2/4"}},
    };
    for (const Case &test : cases) {
        const LaneMove result = move(test.kind, test.widgets, test.moved);
        EXPECT_EQ(placesOf(result.updates), test.updates) << test.name;
        // Vertical moves wrap around among the lanes present, so none of these cases asks for a
        // new lane.
        EXPECT_FALSE(result.addEmptyLaneAt) << test.name;
    }
}

TEST(LaneMovesTest, SidewaysMovesKeepTheSectionAndPairs)
{
    using enum LaneMoveKind;

    struct Case
    {
        const char *name;
        LaneMoveKind kind;
        Widgets widgets;
        const char *moved;
        // Set when the sole lane has no neighbour to move to; without a value the card goes to a
        // lane already present or stays put.
        std::optional<int> addedLane;
        QStringList updates;
    };

    // A full card keeps its order, capped at one past the target's highest: order 5 against a
    // highest of 2 becomes 3. The right half of a pair aims for order 1, and if that is taken it
    // goes after the last, 4 + 1 = 5. A lone half takes 0 when free, else 1 beside a full first
    // card, else the end after a half pair. Target cards at or after the chosen order shift by one
    // even when nothing collides, as p does from 3 to 4.
    const std::vector<Case> cases = {
        {"one lane, right: a new lane 1",
         Right,
         {placedWidget("a", 0, 2, 0), placedWidget("b", 0, 2, 1)},
         "a",
         1,
         {"b@0/2/0", "a@1/2/0"}},
        {"one lane, left: a new lane -1",
         Left,
         {placedWidget("a", 0, 0, 0)},
         "a",
         -1,
         {"a@-1/0/0"}},
        {"other lane lacks the section: nothing",
         Right,
         {placedWidget("a", 0, 1, 0), placedWidget("b", 1, 0, 0)},
         "a",
         std::nullopt,
         {}},
        {"right from the last lane wraps to the first",
         Right,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 1, 0, 0), placedWidget("c", 2, 0, 0)},
         "c",
         std::nullopt,
         {"a@0/0/1", "c@0/0/0"}},
        {"left from the first lane wraps to the last",
         Left,
         {placedWidget("a", 0, 0, 0), placedWidget("b", 1, 0, 0), placedWidget("c", 2, 0, 0)},
         "a",
         std::nullopt,
         {"c@2/0/1", "a@2/0/0"}},
        {"a full card keeps its order up to one past the target's highest",
         Right,
         {placedWidget("a", 0, 0, 5), placedWidget("b", 1, 0, 0), placedWidget("c", 1, 0, 2)},
         "a",
         std::nullopt,
         {"a@1/0/3"}},
        {"the right half of a pair lands beside a lone half",
         Right,
         {placedWidget("l", 0, 0, 0, 2),
          placedWidget("r", 0, 0, 1, 2),
          placedWidget("x", 0, 0, 2, 4),
          placedWidget("t", 1, 0, 0, 2)},
         "r",
         std::nullopt,
         {"x@0/0/1", "r@1/0/1"}},
        {"the right half goes after the last when the target has an order 1",
         Right,
         {placedWidget("l", 0, 0, 0, 2),
          placedWidget("r", 0, 0, 1, 2),
          placedWidget("t", 1, 0, 0, 2),
          placedWidget("u", 1, 0, 1, 2),
          placedWidget("v", 1, 0, 4, 4)},
         "r",
         std::nullopt,
         {"r@1/0/5"}},
        {"a lone half goes beside a full first card",
         Right,
         {placedWidget("h", 0, 0, 0, 2), placedWidget("f", 1, 0, 0, 4), placedWidget("g", 1, 0, 1)},
         "h",
         std::nullopt,
         {"g@1/0/2", "h@1/0/1"}},
        {"a lone half goes after a half pair",
         Right,
         {placedWidget("h", 0, 0, 0, 2),
          placedWidget("p", 1, 0, 0, 2),
          placedWidget("q", 1, 0, 1, 2)},
         "h",
         std::nullopt,
         {"h@1/0/2"}},
        {"a lone half takes order 0 when the target has none",
         Right,
         {placedWidget("h", 0, 0, 0, 2), placedWidget("p", 1, 0, 3, 2)},
         "h",
         std::nullopt,
         {"p@1/0/4", "h@1/0/0"}},
    };
    for (const Case &test : cases) {
        const LaneMove result = move(test.kind, test.widgets, test.moved);
        // The order of the texts counts too: shifted neighbours come first and the moved card
        // last.
        EXPECT_EQ(placesOf(result.updates), test.updates) << test.name;
        EXPECT_EQ(result.addEmptyLaneAt, test.addedLane) << test.name;
    }
}

TEST(LaneMovesTest, WidthToggleAndAvailability)
{
    const Widgets widgets = {placedWidget("wide", 0, 0, 0, 3), placedWidget("half", 0, 0, 1, 2)};
    // The toggle writes a fixed 2 or 4, so a card stored with width 3 becomes 2 and would return
    // as 4.
    EXPECT_EQ(move(LaneMoveKind::ToggleWidth, widgets, "wide").updates.at(0).layout().width, 2);
    EXPECT_EQ(move(LaneMoveKind::ToggleWidth, widgets, "half").updates.at(0).layout().width, 4);

    const auto subject = [&](const char *id) {
        return LaneMoveSubject{byId(widgets, id), LaneWidgetSize::Full, widgets};
    };
    // With a single lane the first card can't go up and the last can't go down. With two lanes,
    // the one card of lane 0 can go both ways, because moves wrap around.
    EXPECT_FALSE(canMoveUp(subject("wide")));
    EXPECT_TRUE(canMoveDown(subject("wide")));
    EXPECT_TRUE(canMoveUp(subject("half")));
    EXPECT_FALSE(canMoveDown(subject("half")));
    const Widgets twoLanes = {placedWidget("a", 0, 0, 0), placedWidget("b", 1, 0, 0)};
    EXPECT_TRUE(canMoveUp({twoLanes[0], LaneWidgetSize::Full, twoLanes}));
    EXPECT_TRUE(canMoveDown({twoLanes[0], LaneWidgetSize::Full, twoLanes}));
    EXPECT_TRUE(canMoveSideways(true, false));
    EXPECT_FALSE(canMoveSideways(true, true));
    EXPECT_FALSE(canMoveSideways(false, false));
}

TEST(LaneMovesTest, NumbersAtTheEdgesOfIntSaturate)
{
    // Being constexpr, these can be read by the lambdas below without a capture.
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    const Widgets edge = {placedWidget("a", 0, 0, 0)};
    // Layouts read from outside stay within ±10,000; code may still hand any int over.
    const Widgets huge = {edge[0].copyWithLayout([](auto &layout) {
        layout.x = top;
        layout.z = top;
    })};
    // One past the highest int would overflow, which is undefined for signed numbers, so the new
    // lane number stays at the limit. The same holds one below the lowest.
    const LaneMove right = move(LaneMoveKind::Right, huge, "a");
    EXPECT_EQ(right.addEmptyLaneAt, top);
    const Widgets low = {edge[0].copyWithLayout([](auto &layout) { layout.x = bottom; })};
    EXPECT_EQ(move(LaneMoveKind::Left, low, "a").addEmptyLaneAt, bottom);

    const Widgets twoSections = {
        edge[0].copyWithLayout([](auto &layout) {
            layout.y = 0;
            layout.z = top;
        }),
        placedWidget("b", 0, 1, 0).copyWithLayout([](auto &layout) { layout.z = top; })};
    // Inserting a at order 0 shifts b, whose order is already the highest int; b keeps it instead
    // of wrapping to a negative order, which would sort it above a.
    const LaneMove down = move(LaneMoveKind::Down, twoSections, "a");
    EXPECT_EQ(placesOf(down.updates),
              (QStringList{QStringLiteral("b@0/1/%1").arg(top), QStringLiteral("a@0/1/0")}));
}

} // namespace
} // namespace tavrolo::lanes
