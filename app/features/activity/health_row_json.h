#pragma once

#include "core/metric_query/metric_value.h"

#include <QString>

namespace tavrolo::activity {

/// The JSON text of a health record's map form: date-times as ISO 8601 text, maps as objects
/// in their key order, lists as arrays, absent values as null.
[[nodiscard]] QString healthRowJson(const metric_query::Row &row);

} // namespace tavrolo::activity
