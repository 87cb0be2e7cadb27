#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/graph_enums.h"
#include "screens/common_components/graph/simple_graph/simple_graph_data.h"
#include "ui_kit/content_widgets/recent_cards_data.h"

#include <span>

namespace tavrolo::query_widgets {

// Reductions of the period sums of a single-value widget. NaN and infinite entries are
// skipped; an empty list gives 0.

[[nodiscard]] double getSumForNumberList(std::span<const double> values);
[[nodiscard]] double getMinForNumberList(std::span<const double> values);
[[nodiscard]] double getMaxForNumberList(std::span<const double> values);
/// The sum of the finite entries divided by the number of all entries, skipped ones included.
[[nodiscard]] double getAverageForNumberList(std::span<const double> values);

/// The list reduced by the calculation type; cumulative is the sum.
[[nodiscard]] double reduceNumberList(widget_spec::CalculationType type,
                                      std::span<const double> values);

/// The single value of the rows: the rows that carry the metric are put into local day, week
/// (from Monday) or month buckets in the order first met, each bucket is summed and the sums
/// reduced by the calculation type. The count is of rows carrying a value, texts included.
/// Throws std::runtime_error for such a row without a readable date.
[[nodiscard]] graph::TextQueryVariableResult
textQueryResultFromRows(const metric_query::Rows &rows,
                        const content_widgets::QueryValueMetric &metric);

} // namespace tavrolo::query_widgets
