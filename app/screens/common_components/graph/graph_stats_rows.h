#pragma once

#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavrolo::graph {

/// One row of the series statistics table: a series, or one child of a composite series seen
/// through its parent's data.
struct GraphStatsRow
{
    chart_core::TavroloVariableWithData series;
    /// The top-level series' graph type, also for its children.
    widget_spec::GraphType graphType = widget_spec::GraphType::Line;
    /// A child's share of the stacked column per point, only for the children of 100 % stacks.
    std::optional<std::vector<double>> normalizedValues{};
};

/// One row per plain series (or composite series without children), one per child otherwise.
[[nodiscard]] std::vector<GraphStatsRow>
buildGraphStatsRows(const std::vector<chart_core::TavroloVariableWithData> &seriesData);

/// Per child, its share in percent of the children's sum at each point (0 where the sum is not
/// above 0; a missing value counts 0).
[[nodiscard]] std::vector<std::vector<double>>
normalizedChildValues(const chart_core::TavroloVariableWithData &series);

/// Minimum, average and maximum as shown; "-" three times without a finite value.
[[nodiscard]] std::array<QString, 3> formattedGraphStats(const GraphStatsRow &row);

enum class StatsSwatch { Square, Circle, Band, Line };

[[nodiscard]] StatsSwatch statsSwatchFor(widget_spec::GraphType type);

/// The series' name; the metric's display name when the name is empty or the metric variable.
[[nodiscard]] QString statsDisplayName(const widget_spec::TavroloVariable &variable);

/// The heights of the chart-and-table frame: all of it (the available height, 360 when that is
/// unbounded) and the table's most (40 % of it).
struct StatsFrameHeights
{
    double total = 0.0;
    double tableMax = 0.0;
};

[[nodiscard]] StatsFrameHeights statsFrameHeights(std::optional<double> availableHeight);

inline constexpr int collapsedStatsRows = 2;

} // namespace tavrolo::graph
