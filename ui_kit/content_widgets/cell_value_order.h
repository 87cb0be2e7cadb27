#pragma once

#include "core/metric_query/metric_value.h"

namespace tavrolo::content_widgets {

/// Orders two cell values of a data column: a negative number, zero or a positive number. A
/// total order: nulls, numbers and date-times by amount (a null counts as 0, a date-time as its
/// milliseconds since the epoch, NaN after every number), then booleans (false first), then
/// texts and every other value by the UTF-16 code units of their text form.
[[nodiscard]] int compareTavroloDataTableCellValues(const metric_query::Value &a,
                                                    const metric_query::Value &b);

/// A cell value prepared once for many comparisons; orders as the values do.
struct CellSortKey
{
    int group = 0; ///< 0 amounts, 1 booleans, 2 texts
    double amount = 0.0;
    bool isNaN = false;
    QString text{};

    [[nodiscard]] static CellSortKey of(const metric_query::Value &value);
};

[[nodiscard]] int compareCellSortKeys(const CellSortKey &a, const CellSortKey &b);

} // namespace tavrolo::content_widgets
