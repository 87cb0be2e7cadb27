#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/graph_enums.h"

#include <QStringView>

namespace tavrolo::query_widgets {

/// 0 for no rows; for one row its value when that is a finite number (a map gives 0); for more
/// rows the sum of the metric's finite numbers, map values included.
[[nodiscard]] double getCumulativeForVariable(QStringView metric, const metric_query::Rows &rows);

/// A progress bar's value and how far it reaches its target.
struct ProgressValues
{
    double currentValue = 0.0;
    /// currentValue / target, not clamped; 0 for a target of 0.
    double progress = 0.0;

    bool operator==(const ProgressValues &) const = default;
};

/// The rows combined directly (no day buckets) by the calculation type and set against the
/// target; no calculation type gives zeros.
[[nodiscard]] ProgressValues
progressValuesFromRows(const metric_query::Rows &rows,
                       QStringView metric,
                       std::optional<widget_spec::CalculationType> type,
                       double target);

} // namespace tavrolo::query_widgets
