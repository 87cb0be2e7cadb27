#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"

#include <QString>

namespace tavrolo::content_widgets {

// Every sort is stable and reorders the rows in place; descending compares the other way round.

/// By the rows' values under the key (`compareTavroloDataTableCellValues`).
void sortRowsByCellValue(metric_query::Rows &rows, const QString &key, bool ascending);

/// By the rows' dates; a row without a readable date counts as `now`.
void sortRowsByDate(metric_query::Rows &rows, bool ascending, const common::DateTime &now);

/// By the number of elements of the rows' "tags" lists (0 when missing).
void sortRowsByTagCount(metric_query::Rows &rows, bool ascending);

/// The date a row shows in the date column, or none.
[[nodiscard]] std::optional<common::DateTime> rowDate(const metric_query::Row &row);

} // namespace tavrolo::content_widgets
