#pragma once

#include "core/widget_spec/inline_dataset_data.h"
#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <optional>
#include <vector>

namespace tavrolo::graph {

struct InlineDatasetLoadResult
{
    std::vector<chart_core::TavroloVariableWithData> series;
    /// The earliest to the latest row date; only on a date axis with at least one dated row.
    std::optional<widget_spec::DateTimeRange> dateRange;
};

/// The chart points of an inline dataset, one series per configured series that yields a
/// point. Rows are placed on the x axis by their xField value: a date (ISO 8601 text) on the
/// time axes, its text on a category axis, an integer index on a record axis (a finite number
/// in integer range, truncated, or an integer text); rows that cannot be placed are dropped.
[[nodiscard]] InlineDatasetLoadResult
loadInlineDatasetSeries(const chart_core::GraphConfiguration &config,
                        const widget_spec::InlineDatasetData &data);

} // namespace tavrolo::graph
