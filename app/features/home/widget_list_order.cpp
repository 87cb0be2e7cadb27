/*
 * Computes new layout numbers for two kinds of dashboard: the one-column phone list and the lanes
 * with their sections. The ordering, shifting and renumbering functions work on copies and leave
 * the caller's widgets as they were, so the result has to be stored to take effect. Phone rows
 * fall back to the grid row until a widget has been renumbered, which lets mixed lists still be
 * sorted. The next-index functions answer one past the largest number in use and do not fill gaps.
 */
#include "features/home/widget_list_order.h"

#include <algorithm>
#include <tuple>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;

int mobileRow(const WidgetLayout &layout)
{
    return layout.smallScreenY.value_or(layout.y);
}

bool isInSection(const WidgetLayout &layout, int lane, int section)
{
    return layout.x == lane && layout.y == section;
}

} // namespace

TavroloWidgetSpecV2 normalizedForMobileList(const TavroloWidgetSpecV2 &widget, int orderIndex)
{
    const int defaultHeight =
        TavroloWidgetSpecV2::getDefaultDimensions(widget.view()).smallScreenHeight;
    // The grid fields x, y, width, height and z stay as they are, so arranging the phone list
    // leaves the wide layout alone.
    return widget.copyWithLayout([&](WidgetLayout &layout) {
        layout.smallScreenX = 0;
        layout.smallScreenY = orderIndex;
        layout.smallScreenWidth = 2;
        layout.smallScreenHeight = layout.smallScreenHeight.value_or(defaultHeight);
    });
}

int nextMobileOrderIndex(const WidgetList &widgets)
{
    if (widgets.empty())
        return 0;
    // Starting from a real row rather than 0 keeps negative rows right: a single widget at row -3
    // gives -2.
    int largest = mobileRow(widgets.front().layout());
    for (const auto &widget : widgets)
        largest = std::max(largest, mobileRow(widget.layout()));
    return largest + 1;
}

WidgetList mobileListOrdered(const WidgetList &widgets)
{
    WidgetList ordered = widgets;
    const auto key = [](const TavroloWidgetSpecV2 &widget) {
        const auto &layout = widget.layout();
        return std::tuple(mobileRow(layout), layout.smallScreenX.value_or(layout.x), layout.z);
    };
    // Stable, so widgets with the same row, column and z keep their order in the input.
    std::stable_sort(ordered.begin(), ordered.end(), [&key](const auto &a, const auto &b) {
        return key(a) < key(b);
    });
    return ordered;
}

std::optional<WidgetList> reorderedMobileList(const WidgetList &widgets, int oldIndex, int newIndex)
{
    const int count = static_cast<int>(widgets.size());
    // newIndex names a gap, so count itself is valid and means after the last widget; oldIndex
    // must name a widget.
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex > count)
        return std::nullopt;
    WidgetList ordered = mobileListOrdered(widgets);
    const TavroloWidgetSpecV2 moved = ordered[static_cast<std::size_t>(oldIndex)];
    ordered.erase(ordered.begin() + oldIndex);
    // Erasing the widget closes its place, so later gaps move up by one: with A, B, C, moving
    // index 0 to gap 2 inserts at 1 and gives B, A, C.
    const int insertAt = oldIndex < newIndex ? newIndex - 1 : newIndex;
    ordered.insert(ordered.begin() + insertAt, moved);
    WidgetList renumbered = widgets;
    for (int index = 0; index < count; ++index) {
        const auto &each = ordered[static_cast<std::size_t>(index)];
        // Matched by id, because renumbered keeps the input order while ordered holds the new one.
        const auto found = std::find_if(renumbered.begin(), renumbered.end(), [&](const auto &w) {
            return w.id() == each.id();
        });
        if (found != renumbered.end())
            *found = normalizedForMobileList(each, index);
    }
    return renumbered;
}

int nextZInSection(const WidgetList &widgets, int lane, int section)
{
    std::optional<int> largest;
    for (const auto &widget : widgets) {
        if (isInSection(widget.layout(), lane, section))
            largest = std::max(largest.value_or(widget.layout().z), widget.layout().z);
    }
    return largest ? *largest + 1 : 0;
}

WidgetList shiftedSection(const WidgetList &widgets, int lane, int section, int fromZ)
{
    WidgetList shifted = widgets;
    for (auto &widget : shifted) {
        // With z 0, 1, 2 and fromZ 1 the result is 0, 2, 3, which leaves z 1 open for an
        // insertion.
        if (isInSection(widget.layout(), lane, section) && widget.layout().z >= fromZ)
            widget = widget.copyWithLayout([](WidgetLayout &layout) { ++layout.z; });
    }
    return shifted;
}

int nextLaneIndex(const WidgetList &widgets, const std::set<int> &emptyLanes)
{
    std::optional<int> largest;
    // A std::set is sorted, so its last element is the largest placeholder.
    if (!emptyLanes.empty())
        largest = *emptyLanes.rbegin();
    for (const auto &widget : widgets)
        largest = std::max(largest.value_or(widget.layout().x), widget.layout().x);
    return largest ? *largest + 1 : 0;
}

// Widgets are filtered by lane but emptySections is not, so the caller passes the placeholders of
// this lane.
int nextSectionIndex(const WidgetList &widgets, int lane, const std::set<int> &emptySections)
{
    std::optional<int> largest;
    if (!emptySections.empty())
        largest = *emptySections.rbegin();
    for (const auto &widget : widgets) {
        if (widget.layout().x == lane)
            largest = std::max(largest.value_or(widget.layout().y), widget.layout().y);
    }
    return largest ? *largest + 1 : 0;
}

} // namespace tavrolo::home
