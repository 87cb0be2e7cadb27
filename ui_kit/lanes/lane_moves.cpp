/*
 * Plans what one arrow press changes on a lane dashboard, without touching the widgets themselves.
 * planLaneMove picks a planner by kind; the planners read the widgets as they stand before the
 * move and return changed copies. Lanes and sections exist here only through the widgets whose
 * layout names them: x is the lane, y the section, z the order. A move into another lane also
 * makes room in the target section and renumbers the section left behind.
 */
#include "ui_kit/lanes/lane_moves.h"

#include <algorithm>
#include <limits>
#include <set>

namespace tavrolo::lanes {

using widget_spec::TavroloWidgetSpecV2;
using Widgets = std::vector<TavroloWidgetSpecV2>;

namespace {

// The sum is taken in a wider type and then clamped, so one past the largest int stays the largest
// int.
int plus(int value, int step)
{
    const long long sum = static_cast<long long>(value) + step;
    return static_cast<int>(std::clamp<long long>(
        sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isIn(const TavroloWidgetSpecV2 &widget, int lane, int section)
{
    return widget.layout().x == lane && widget.layout().y == section;
}

// Distinct and ascending, which neighbourLane needs to step by position. A lane with only
// placeholders does not appear, since just the widgets are read.
std::vector<int> laneIndices(const Widgets &widgets)
{
    std::set<int> lanes;
    for (const auto &widget : widgets)
        lanes.insert(widget.layout().x);
    return {lanes.begin(), lanes.end()};
}

// Ascending as well, so front() is the lane's top section and back() its bottom one; callers check
// first that the lane holds widgets.
std::vector<int> sectionIndices(const Widgets &widgets, int lane)
{
    std::set<int> sections;
    for (const auto &widget : widgets) {
        if (widget.layout().x == lane)
            sections.insert(widget.layout().y);
    }
    return {sections.begin(), sections.end()};
}

// An empty section gives −1, so the order after its last is 0. The flag keeps that start value out
// of the comparison: a section whose only order is −5 gives −5.
int maxZInSection(const Widgets &widgets, int lane, int section)
{
    int highest = -1;
    bool any = false;
    for (const auto &widget : widgets) {
        if (isIn(widget, lane, section)) {
            highest = any ? std::max(highest, widget.layout().z) : widget.layout().z;
            any = true;
        }
    }
    return highest;
}

bool sectionExists(const Widgets &widgets, int lane, int section)
{
    return std::any_of(widgets.begin(), widgets.end(), [&](const auto &widget) {
        return isIn(widget, lane, section);
    });
}

bool laneHasWidgets(const Widgets &widgets, int lane)
{
    return std::any_of(widgets.begin(), widgets.end(), [lane](const auto &widget) {
        return widget.layout().x == lane;
    });
}

/// The neighbouring lane in ascending order, wrapping; the lane itself when it holds nothing.
int neighbourLane(const Widgets &widgets, int lane, int step)
{
    const std::vector<int> lanes = laneIndices(widgets);
    const auto found = std::find(lanes.begin(), lanes.end(), lane);
    if (found == lanes.end())
        return lane;
    const auto count = static_cast<long long>(lanes.size());
    // Adding the count keeps the remainder from going negative: in lanes 0, 2, 5, a step of −1
    // from lane 0 gives (0 − 1 + 3) % 3 = 2, which is lane 5. A single lane is its own neighbour.
    const long long at = ((found - lanes.begin()) + step + count) % count;
    return lanes[static_cast<std::size_t>(at)];
}

TavroloWidgetSpecV2 withPlace(const TavroloWidgetSpecV2 &widget, int lane, int section, int z)
{
    // Just the place is set, so a card keeps its width through a move.
    return widget.copyWithLayout([&](widget_spec::WidgetLayout &layout) {
        layout.x = lane;
        layout.y = section;
        layout.z = z;
    });
}

TavroloWidgetSpecV2 withZ(const TavroloWidgetSpecV2 &widget, int z)
{
    return withPlace(widget, widget.layout().x, widget.layout().y, z);
}

/// Every other widget of the section at fromZ or below moves one order down.
Widgets shifted(const Widgets &widgets, int lane, int section, int fromZ, const QString &movedId)
{
    // With orders 0, 1, 2 and fromZ 1, the last two become 2 and 3 and order 1 is free.
    Widgets changed;
    for (const auto &widget : widgets) {
        if (widget.id() != movedId && isIn(widget, lane, section) && widget.layout().z >= fromZ)
            changed.push_back(withZ(widget, plus(widget.layout().z, 1)));
    }
    return changed;
}

/// The other widgets of the section renumbered 0, 1, 2 … in their order; only the changed ones.
Widgets compacted(const Widgets &widgets, int lane, int section, const QString &movedId)
{
    std::vector<const TavroloWidgetSpecV2 *> members;
    for (const auto &widget : widgets) {
        if (widget.id() != movedId && isIn(widget, lane, section))
            members.push_back(&widget);
    }
    // The stable sort keeps stored order among equal orders: 0, 2, 2 is renumbered 0, 1, 2, and
    // only the middle widget needs an update.
    std::stable_sort(members.begin(), members.end(), [](const auto *a, const auto *b) {
        return a->layout().z < b->layout().z;
    });
    Widgets changed;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i]->layout().z != static_cast<int>(i))
            changed.push_back(withZ(*members[i], static_cast<int>(i)));
    }
    return changed;
}

// The updates are handed over one at a time, so the moved card comes last, after the widgets at
// its new order have made way.
LaneMove batch(Widgets shiftedOnes, const Widgets &compactedOnes, TavroloWidgetSpecV2 moved)
{
    LaneMove move;
    move.updates = std::move(shiftedOnes);
    move.updates.insert(move.updates.end(), compactedOnes.begin(), compactedOnes.end());
    move.updates.push_back(std::move(moved));
    return move;
}

/// The move into another lane's section at order z: that section makes room, the left section
/// closes its gaps.
LaneMove moveAcross(const LaneMoveSubject &subject, int lane, int section, int z)
{
    // The target must not be the card's own section: both helpers read the state before the move,
    // so they could give one widget two conflicting updates.
    const auto &widget = subject.widget;
    const auto &layout = widget.layout();
    return batch(shifted(subject.widgets, lane, section, z, widget.id()),
                 compacted(subject.widgets, layout.x, layout.y, widget.id()),
                 withPlace(widget, lane, section, z));
}

LaneMove swapped(const TavroloWidgetSpecV2 &widget, const TavroloWidgetSpecV2 &other)
{
    // Both orders come from the widgets before the swap, so gaps survive: 1 and 4 become 4 and 1.
    return {std::nullopt, {withZ(widget, other.layout().z), withZ(other, widget.layout().z)}};
}

/// The neighbour in the section on the given side of the card's order: the nearest order below
/// (step −1) or above (step +1); the first such widget in stored order on a tie.
const TavroloWidgetSpecV2 *sectionNeighbour(const LaneMoveSubject &subject, int step)
{
    const auto &layout = subject.widget.layout();
    const TavroloWidgetSpecV2 *best = nullptr;
    for (const auto &widget : subject.widgets) {
        if (widget.id() == subject.widget.id() || !isIn(widget, layout.x, layout.y))
            continue;
        const int z = widget.layout().z;
        // A widget with the card's own order is on neither side, so it is never the neighbour.
        const bool onSide = step < 0 ? z < layout.z : z > layout.z;
        const bool nearer = !best || (step < 0 ? z > best->layout().z : z < best->layout().z);
        if (onSide && nearer)
            best = &widget;
    }
    return best;
}

LaneMove moveUp(const LaneMoveSubject &subject)
{
    const auto &layout = subject.widget.layout();
    if (layout.z > 0) {
        const TavroloWidgetSpecV2 *above = sectionNeighbour(subject, -1);
        return above ? swapped(subject.widget, *above) : LaneMove{};
    }
    if (layout.y > 0) {
        const int section = plus(layout.y, -1);
        // The section above is found by number, not by content. If it holds no widgets, the
        // highest order is −1 and the card gets order 0.
        const int z = plus(maxZInSection(subject.widgets, layout.x, section), 1);
        return {std::nullopt, {withPlace(subject.widget, layout.x, section, z)}};
    }
    // Reached from the top of the first section. planLaneMove lets a one-lane dashboard come no
    // further than canMoveUp, so the neighbour is a different lane here.
    const int lane = neighbourLane(subject.widgets, layout.x, -1);
    if (!laneHasWidgets(subject.widgets, lane))
        return {};
    const int section = sectionIndices(subject.widgets, lane).back();
    return moveAcross(
        subject, lane, section, plus(maxZInSection(subject.widgets, lane, section), 1));
}

LaneMove moveDown(const LaneMoveSubject &subject)
{
    const auto &layout = subject.widget.layout();
    if (layout.z < maxZInSection(subject.widgets, layout.x, layout.y)) {
        const TavroloWidgetSpecV2 *below = sectionNeighbour(subject, 1);
        return below ? swapped(subject.widget, *below) : LaneMove{};
    }
    const std::vector<int> sections = sectionIndices(subject.widgets, layout.x);
    if (!sections.empty() && layout.y < sections.back()) {
        const int section = plus(layout.y, 1);
        // The card takes order 0 below, so the widgets there from order 0 on move down by one
        // first. The next section number is used even when no widget is in it yet.
        return batch(shifted(subject.widgets, layout.x, section, 0, subject.widget.id()),
                     {},
                     withPlace(subject.widget, layout.x, section, 0));
    }
    const int lane = neighbourLane(subject.widgets, layout.x, 1);
    if (!laneHasWidgets(subject.widgets, lane))
        return {};
    // Past the last section the card enters the next lane at the very top, mirroring moveUp, which
    // enters the previous lane at the very bottom.
    return moveAcross(subject, lane, sectionIndices(subject.widgets, lane).front(), 0);
}

/// Where a half card goes in the target section so that half cards keep sharing rows.
int halfWidthOrder(const LaneMoveSubject &subject, int lane, int section)
{
    const auto &layout = subject.widget.layout();
    const auto isHalf = [](const TavroloWidgetSpecV2 *widget) {
        return widget->layout().width <= 2;
    };
    const auto findZ = [](const std::vector<const TavroloWidgetSpecV2 *> &members, int z) {
        const auto found = std::find_if(members.begin(), members.end(), [z](const auto *widget) {
            return widget->layout().z == z;
        });
        return found == members.end() ? nullptr : *found;
    };
    std::vector<const TavroloWidgetSpecV2 *> own;
    std::vector<const TavroloWidgetSpecV2 *> target;
    for (const auto &widget : subject.widgets) {
        if (isIn(widget, layout.x, layout.y))
            own.push_back(&widget);
        if (isIn(widget, lane, section))
            target.push_back(&widget);
    }
    if (target.empty())
        return 0;
    std::stable_sort(target.begin(), target.end(), [](const auto *a, const auto *b) {
        return a->layout().z < b->layout().z;
    });
    const TavroloWidgetSpecV2 *first = findZ(target, 0);
    const bool hasSecond = findZ(target, 1) != nullptr;
    const int afterLast = plus(target.back()->layout().z, 1);
    const TavroloWidgetSpecV2 *partner = findZ(own, 0);
    // The card counts as the right half of a pair only at order 1 with a half card at order 0 of
    // its own section; at any other order it is treated as a left one.
    const bool isRightInPair = layout.z == 1 && partner && isHalf(partner);
    if (!isRightInPair) {
        if (!first)
            return 0;
        // Below a full card at order 0 the card starts a new row at 1. Beside a half one it takes
        // 1 if that is free, else 2, and moveAcross shifts whatever stood there.
        if (!isHalf(first))
            return 1;
        return hasSecond ? 2 : 1;
    }
    // A right card does not push into an occupied first row: with orders 0, 1, 2 in the target it
    // goes to 3. It takes order 1 only to complete a lone half card at order 0.
    if (hasSecond)
        return afterLast;
    return first && isHalf(first) ? 1 : afterLast;
}

LaneMove moveSideways(const LaneMoveSubject &subject, int step)
{
    const auto &layout = subject.widget.layout();
    std::optional<int> addLane;
    int lane = 0;
    if (laneIndices(subject.widgets).size() == 1) {
        // The new lane's number is one beside the current one, so a left move from lane 0 names
        // lane −1. No widget is there yet, so the card lands at order 0.
        lane = plus(layout.x, step);
        addLane = lane;
    } else {
        lane = neighbourLane(subject.widgets, layout.x, step);
        // The card keeps its section number, so a neighbour lane without widgets in that section
        // gives an empty move.
        if (!sectionExists(subject.widgets, lane, layout.y))
            return {};
    }
    // A full card keeps its order but leaves no gap after the last: order 5 going into a section
    // whose highest is 1 becomes 2.
    const int z = subject.size == LaneWidgetSize::Full
                      ? std::min(layout.z, plus(maxZInSection(subject.widgets, lane, layout.y), 1))
                      : halfWidthOrder(subject, lane, layout.y);
    LaneMove move = moveAcross(subject, lane, layout.y, z);
    move.addEmptyLaneAt = addLane;
    return move;
}

LaneMove toggledWidth(const LaneMoveSubject &subject)
{
    // Any width above 2 counts as full, so 3 turns into 2 and 1 turns into 4. Place and order
    // stay.
    const bool full = subject.widget.layout().width > 2;
    return {std::nullopt, {subject.widget.copyWithLayout([full](widget_spec::WidgetLayout &layout) {
                layout.width = full ? 2 : 4;
            })}};
}

} // namespace

bool canMoveUp(const LaneMoveSubject &subject)
{
    if (laneIndices(subject.widgets).size() >= 2)
        return true;
    const auto &layout = subject.widget.layout();
    return !(layout.z <= 0 && layout.y <= 0);
}

bool canMoveDown(const LaneMoveSubject &subject)
{
    if (laneIndices(subject.widgets).size() >= 2)
        return true;
    const auto &layout = subject.widget.layout();
    const std::vector<int> sections = sectionIndices(subject.widgets, layout.x);
    // If the lane holds no widgets, the card's own section stands in as the last one.
    const int lastSection = sections.empty() ? layout.y : sections.back();
    return !(layout.z >= maxZInSection(subject.widgets, layout.x, layout.y)
             && layout.y >= lastSection);
}

LaneMove planLaneMove(LaneMoveKind kind, const LaneMoveSubject &subject)
{
    // Up and down are checked here because their wrap to another lane needs a second lane.
    // Sideways moves and the toggle are not checked, so whether they are offered, as
    // canMoveSideways tells, is up to the caller.
    switch (kind) {
    case LaneMoveKind::Up:
        return canMoveUp(subject) ? moveUp(subject) : LaneMove{};
    case LaneMoveKind::Down:
        return canMoveDown(subject) ? moveDown(subject) : LaneMove{};
    case LaneMoveKind::Left:
        return moveSideways(subject, -1);
    case LaneMoveKind::Right:
        return moveSideways(subject, 1);
    case LaneMoveKind::ToggleWidth:
        return toggledWidth(subject);
    }
    return {};
}

} // namespace tavrolo::lanes
