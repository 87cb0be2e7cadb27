#pragma once

#include "core/metric_query/metric_value.h"
#include "features/training/session_routes/tag_model.h"

#include <vector>

namespace tavrolo::tags {

/// The tags the metric query attached to a result row under "_tagObjects", in list order;
/// none when the entry is absent or null. Fails when it is not a list of maps.
[[nodiscard]] std::vector<session_routes::TagModel>
tagModelsFromSessionDataRow(const metric_query::Row &row);

/// One attached tag object (camelCase keys). Absent texts read as empty ("0xFF000000" for the
/// colour; the comment, custom name and session stay absent); a date-time key that holds no
/// date-time reads as now. Fails on a text key that holds something else.
[[nodiscard]] session_routes::TagModel tagModelFromSessionDataMap(const metric_query::Row &map);

} // namespace tavrolo::tags
