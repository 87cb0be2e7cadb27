#pragma once

#include "ui_kit/chart_core/basic_graph_preparation.h"

#include <optional>
#include <vector>

namespace tavrolo::chart_core {

/// What the chart's context menu at the highlighted x is built from: the x value as the rows
/// hold it and every series' row there.
struct GraphContextMenuData
{
    widget_spec::Json xValue{};
    std::vector<widget_spec::Json> rows{};

    bool operator==(const GraphContextMenuData &) const = default;
};

/// The rows at the hovered x (on re-indexed bars: at the nearest slot's x); none without a
/// hover, without rows there or when the first row holds no x value.
[[nodiscard]] std::optional<GraphContextMenuData>
buildContextMenuDataAtHighlightX(const BasicGraphPreparation &preparation,
                                 const std::optional<QString> &xField,
                                 std::optional<double> hoveredX);

} // namespace tavrolo::chart_core
