#pragma once

#include "common/result.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/rollup_type.h"
#include "core/metric_query/row_dates.h"

namespace tavrolo::metric_query {

/// Turns every list of sample maps under a "_samples" key into rows of their own (each with
/// "domainType" "activity"), followed by the row without its "_samples" keys.
[[nodiscard]] Rows expandSampleResponse(const Rows &rows);

/// Merges the rows of each local calendar day into one row with "date" at local midnight;
/// a later row's value wins for a key that several rows have. Rows without a date are dropped.
[[nodiscard]] common::Result<Rows, DateFormatError> combineRowsPerDay(Rows rows);

/// Aggregates rows per time bucket (one row per bucket, "date" at the bucket start). Every
/// row's keys take part, so a key that only some rows of a bucket hold is aggregated over
/// those rows; count gives the number of rows that hold a value under the key. Rows without
/// a date are dropped with a warning; the timeframe record returns the rows unchanged.
[[nodiscard]] common::Result<Rows, DateFormatError>
applyRollup(Rows rows, RollupType rollupType, RollupTimeframe rollupTimeframe);

} // namespace tavrolo::metric_query
