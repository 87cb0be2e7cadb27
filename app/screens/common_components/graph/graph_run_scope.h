#pragma once

#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "ui_kit/chart_core/graph_configuration.h"

#include <vector>

namespace tavrolo::graph {

/// What a graph's queries depend on, copied when a run starts so that the run keeps it while
/// the widget's definition changes.
struct GraphRunScope
{
    chart_core::GraphConfiguration config;
    widget_spec::DateTimeRange dateRange;
    /// The widget-level filters.
    std::vector<widget_spec::TavroloFilter> widgetFilters;

    /// The configuration's filters when it has any, else the widget's.
    [[nodiscard]] std::vector<widget_spec::TavroloFilter> effectiveFilters() const;
    /// The first non-empty filters from the series up to its top-level series; else
    /// effectiveFilters().
    [[nodiscard]] std::vector<widget_spec::TavroloFilter>
    effectiveFiltersForVariable(const QString &key) const;
    /// The configuration's time range, else the shown dates as a custom range.
    [[nodiscard]] widget_spec::TavroloTimeRange graphEffectiveTimeRange() const;
    /// The first time range set from the series up to its top-level series; else
    /// graphEffectiveTimeRange().
    [[nodiscard]] widget_spec::TavroloTimeRange
    effectiveTimeRangeForVariable(const QString &key) const;
    /// Whether the series' rows can come from the query with these filters and range (equal
    /// filters in order, equal start, end and quick selection).
    [[nodiscard]] bool usesBaseQuery(const widget_spec::TavroloVariable &variable,
                                     const std::vector<widget_spec::TavroloFilter> &filters,
                                     const widget_spec::TavroloTimeRange &range) const;
};

} // namespace tavrolo::graph
