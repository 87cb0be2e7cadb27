#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_filter.h"

#include <vector>

namespace tavrolo::metric_query {

/// Keeps the rows that pass every filter (a filter passes when any of its values matches),
/// in their order. Filters with an empty metric or no values are ignored.
///
/// Integration filters (metric "integration" or ending in ".integration") test the row's
/// integration: its "integration" text, or the first segment of integration-prefixed keys
/// such as "garmin.training.distance". "=" filters together keep rows of any of their
/// integrations, "!=" excludes its integrations.
[[nodiscard]] Rows applyFiltersToMaps(Rows rows,
                                      const std::vector<widget_spec::TavroloFilter> &filters);

/// The value a filter would test in a row (after the loose key lookup), or null.
[[nodiscard]] const Value *filterValueOf(const Row &row, const QString &metric);

} // namespace tavrolo::metric_query
