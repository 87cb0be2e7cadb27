#pragma once

#include "data/database/database_fwd.h"

#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace tavrolo::activity_sync {

/// Stores the activity part of one Intervals wellness record, {"id": "yyyy-MM-dd",
/// "steps": integer or null}, as its `intervals_activity_metrics` row: insert-or-update by id,
/// the row keeping the time of its first store. Throws for an id that is no date, steps that
/// are no integer and database errors.
using SaveIntervalsActivityMetrics =
    std::function<QCoro::Task<void>(nlohmann::ordered_json metrics)>;

[[nodiscard]] SaveIntervalsActivityMetrics
saveIntervalsActivityMetricsJson(std::shared_ptr<database::TavroloDatabase> database);

} // namespace tavrolo::activity_sync
