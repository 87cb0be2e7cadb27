#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::home {

using WidgetList = std::vector<widget_spec::TavroloWidgetSpecV2>;

// The phone list of grid dashboards.

/// Column 0, full width (2), row orderIndex; the height kept, or the view's default phone
/// height when it has none.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
normalizedForMobileList(const widget_spec::TavroloWidgetSpecV2 &widget, int orderIndex);
/// 0 for no widgets, else one more than the largest phone row (the grid row where none is set).
[[nodiscard]] int nextMobileOrderIndex(const WidgetList &widgets);
/// By phone row (or grid row), then phone column (or grid column), then z.
[[nodiscard]] WidgetList mobileListOrdered(const WidgetList &widgets);
/// The widgets in their own order, renumbered for the phone list after the widget at oldIndex
/// of the ordered list moved to newIndex (an index of the gap it is dropped in); none when an
/// index lies outside the list.
[[nodiscard]] std::optional<WidgetList>
reorderedMobileList(const WidgetList &widgets, int oldIndex, int newIndex);

// Lanes (x), their sections (y) and the order inside a section (z).

/// 0 for an empty section, else its largest z + 1.
[[nodiscard]] int nextZInSection(const WidgetList &widgets, int lane, int section);
/// Every widget of the section whose z is at least fromZ moves down by one.
[[nodiscard]] WidgetList
shiftedSection(const WidgetList &widgets, int lane, int section, int fromZ);
/// One more than the largest lane of a widget or a placeholder; 0 when there is none.
[[nodiscard]] int nextLaneIndex(const WidgetList &widgets, const std::set<int> &emptyLanes);
/// One more than the largest section of the lane, widgets and placeholders; 0 when none.
[[nodiscard]] int
nextSectionIndex(const WidgetList &widgets, int lane, const std::set<int> &emptySections);

} // namespace tavrolo::home
