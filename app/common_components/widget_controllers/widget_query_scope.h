#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <optional>
#include <vector>

namespace tavrolo::widget_controllers {

/// The filters and time range a widget's query runs with. The filter list is the scope's own
/// copy: changing it leaves the definition alone.
struct WidgetQueryScope
{
    std::vector<widget_spec::TavroloFilter> filters;
    widget_spec::TavroloTimeRange timeRange;

    /// The time range as concrete dates, relative to now (the shared clock); dynamic exactly
    /// for customDynamicFromCurrentDate.
    [[nodiscard]] widget_spec::DateTimeRange toDateTimeRange() const;

    bool operator==(const WidgetQueryScope &) const = default;
};

/// A query's data section (metrics query or entity selection) wins over the definition's
/// own fields, separately for its non-empty filters and its set time range.
[[nodiscard]] WidgetQueryScope
resolveWidgetQueryScope(const widget_spec::TavroloWidgetSpecV2 &spec);

struct WidgetQueryScopeChanges
{
    std::optional<std::vector<widget_spec::TavroloFilter>> filters{};
    std::optional<widget_spec::TavroloTimeRange> timeRange{};
};

/// Writes the given parts into both the definition's own fields and its query data section,
/// so the two stay in step; a part not given leaves both levels as they were.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
applyWidgetQueryScope(const widget_spec::TavroloWidgetSpecV2 &spec,
                      const WidgetQueryScopeChanges &changes);

} // namespace tavrolo::widget_controllers
