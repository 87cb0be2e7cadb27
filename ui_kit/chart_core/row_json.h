#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/model_read_error.h"

#include <vector>

namespace tavrolo::chart_core {

/// The JSON form of a query row, as chart series carry their rows: a local date-time becomes
/// its epoch milliseconds, a UTC one its ISO 8601 text with "Z"; integers and reals stay apart;
/// key order is kept.
[[nodiscard]] widget_spec::Json rowToJson(const metric_query::Row &row);
[[nodiscard]] widget_spec::Json valueToJson(const metric_query::Value &value);
[[nodiscard]] std::vector<widget_spec::Json> rowsToJson(const metric_query::Rows &rows);

/// A query row from its JSON form (an object; anything else gives an empty row). Dates stay
/// texts and integers: the row-date functions read both.
[[nodiscard]] metric_query::Row rowFromJson(const widget_spec::Json &json);
[[nodiscard]] metric_query::Rows rowsFromJson(const std::vector<widget_spec::Json> &rows);

} // namespace tavrolo::chart_core
