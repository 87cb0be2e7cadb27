#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::chart_core {

/// The x of a raw x value in chart units: a number as itself, a date-time as its epoch
/// milliseconds (0 on the record and category axes), anything else 0.
[[nodiscard]] double coerceChartX(const metric_query::Value &value,
                                  widget_spec::XAxisType axisType);

/// The value when it is a finite number.
[[nodiscard]] std::optional<double> extractChartNumericValue(const widget_spec::Json &value);

/// The series' finite number in a processed row (under its series value key).
[[nodiscard]] std::optional<double> extractChartYValue(const widget_spec::Json &row,
                                                       const widget_spec::TavroloVariable &variable,
                                                       bool preferKey = false);

/// Per x value, each series' share of the total at that index in percent (an absent or
/// missing value counts 0; all 0 when the total is not positive). A repeated x keeps the
/// shares of its last index; a NaN x is left out.
[[nodiscard]] std::map<double, std::vector<double>>
normalizeStackedValuesTo100(const std::vector<std::vector<std::optional<double>>> &seriesValues,
                            const std::vector<double> &xValues);

} // namespace tavrolo::chart_core
