#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "screens/common_components/query_widgets/clock_graph/sleep_clock_items_source.h"
#include "ui_kit/clock_graph/clock_graph_configuration.h"
#include "ui_kit/clock_graph/clock_graph_data.h"
#include "ui_kit/clock_graph/clock_graph_legend_item.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// The id of the filter a chosen integration adds to the widget's own.
inline constexpr QLatin1StringView clockGraphIntegrationFilterId{"clock-graph-integration-filter"};

/// The metric variables a view mode queries (a new list each time).
[[nodiscard]] QStringList getRequiredVariablesForViewMode(widget_spec::ClockGraphViewMode mode);

/// The view mode's label in the editor ("Sleep Start Time" …).
[[nodiscard]] QString clockGraphViewModeLabel(widget_spec::ClockGraphViewMode mode);

/// The configuration of a definition: from its clock graph presentation, else the defaults
/// (24 hours, no view mode, circular, all integrations, averages shown).
[[nodiscard]] clock_graph::ClockGraphConfiguration
clockGraphConfigFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The widget's filters plus the integration filter when one is chosen; none when empty.
[[nodiscard]] std::optional<std::vector<widget_spec::TavroloFilter>>
clockGraphQueryFilters(const std::vector<widget_spec::TavroloFilter> &filters,
                       const std::optional<QString> &selectedIntegration);

/// "07:05": the hour and minute with two digits each.
[[nodiscard]] QString clockAverageTimeText(const common::DateTime &time);

/// One entry per label in the order labels first occur: the first item's colour and the
/// label's average time (empty without one).
[[nodiscard]] std::vector<clock_graph::ClockGraphLegendItem>
clockGraphLegend(const std::vector<clock_graph::ClockGraphItem> &items);

/// The half-hour clusters of the items' points and spans when there are at least two, else
/// none (one cluster tells nothing).
[[nodiscard]] std::vector<clock_graph::ClockGraphCluster>
clockGraphClusters(const std::vector<clock_graph::ClockGraphItem> &items);
[[nodiscard]] std::vector<clock_graph::ClockGraphCluster>
clockGraphClusters(const std::vector<clock_graph::ClockGraphPoint> &points,
                   const std::vector<clock_graph::ClockGraphRange> &spans);

/// What one fetch's rows become.
struct ClockGraphBuild
{
    /// The nights' items, their density curves, then the clusters.
    std::vector<clock_graph::ClockGraphItem> items;
    /// Made before the clusters were appended: clusters have no legend entry.
    std::vector<clock_graph::ClockGraphLegendItem> legend;
    /// One text per row that was not a night; those rows are skipped.
    QStringList conversionErrors;
    /// The items or the legend could not be made: no items then.
    std::optional<QString> failure;
    /// The clustering failed: the items stay without clusters.
    std::optional<QString> clusteringFailure;
};

/// The whole pipeline over copied values, for a worker thread: nights to items (none without a
/// source), density curves of spans then of points, the legend, the clusters. Never throws.
[[nodiscard]] ClockGraphBuild buildClockGraph(metric_query::Rows rows,
                                              widget_spec::ClockGraphViewMode mode,
                                              widget_spec::ClockFormat format,
                                              std::shared_ptr<const SleepClockItemsSource> source);

} // namespace tavrolo::query_widgets
