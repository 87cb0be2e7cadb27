#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::graph {

/// A copy of the series over the given dates (a custom range), with each child's own range
/// replaced by the dates it resolves to now.
[[nodiscard]] widget_spec::TavroloVariable
materializeVariableTimeRange(const widget_spec::TavroloVariable &variable,
                             const widget_spec::DateTimeRange &range);

/// The range widened by every time range set anywhere in the series' trees; never narrower.
[[nodiscard]] widget_spec::DateTimeRange
expandDateRangeForMetrics(const widget_spec::DateTimeRange &range,
                          const std::vector<widget_spec::TavroloVariable> &variables);

/// The row with the metric's value (and its ".cumulative" value) also under the series' key,
/// so two series of one metric keep separate values; the row itself when key or metric is
/// empty.
[[nodiscard]] metric_query::Row
aliasRawDataForVariable(const metric_query::Row &row, const widget_spec::TavroloVariable &variable);

/// Whether the row holds a non-null value of any of the series' query metrics.
[[nodiscard]] bool rawDataContainsVariable(const metric_query::Row &row,
                                           const widget_spec::TavroloVariable &variable);

/// The path from a top-level series down to the series with the key, depth first in list
/// order; none when no series has it.
[[nodiscard]] std::optional<std::vector<widget_spec::TavroloVariable>>
tavroloVariablePathByKey(const std::vector<widget_spec::TavroloVariable> &variables,
                         const QString &key);

} // namespace tavrolo::graph
