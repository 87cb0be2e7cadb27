#pragma once

#include "common/result.h"
#include "core/metric_query/metric_value.h"

#include <optional>

namespace tavrolo::metric_query {

/// The direction of a sort, in stored order.
enum class OrderType { Ascending, Descending };

[[nodiscard]] QString orderTypeName(OrderType type);

/// Why rows could not be sorted by a key.
struct OrderingError
{
    QString message;
};

/// Sorts rows in place by the values under orderBy (descending when no direction is given);
/// rows without a value come last in both directions. Numbers compare by amount, texts by
/// UTF-16 code units, date-times by instant. When the key holds values of different kinds, or
/// values that have no order (booleans, lists, maps), the rows are left as they were and an
/// error says why.
[[nodiscard]] common::Result<void, OrderingError>
orderMapsBy(const QString &orderBy, std::optional<OrderType> direction, Rows &rows);

} // namespace tavrolo::metric_query
