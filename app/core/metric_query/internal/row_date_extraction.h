#pragma once

#include "common/local_calendar.h"
#include "core/metric_query/metric_value.h"

#include <optional>

namespace tavrolo::metric_query::internal {

/// extractDate with a calendar shared across the rows of one pass.
[[nodiscard]] std::optional<common::DateTime> extractDate(const Row &row,
                                                          common::LocalCalendar &calendar);

} // namespace tavrolo::metric_query::internal
