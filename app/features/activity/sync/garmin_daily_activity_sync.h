#pragma once

#include "data/database/database_fwd.h"
#include "data/database/garmin_daily_activity_entities_table.h"
#include "features/integrations/device_service.h"
#include "features/training/garmin_sync/garmin_file_info.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::activity_sync {

/// Stores one Garmin daily summary (the JSON object of a "dailies" file or of a data-export
/// archive) as its `garmin_daily_activity_entities` row, insert-or-update by summary id, and
/// completes with the row read back. The row's heart-rate column stays "{}": the summary's
/// "timeOffsetHeartRateSamples" belong to the sample store. Throws for a missing "summaryId" or
/// "calendarDate", a value of the wrong kind (a fractional integer key) and database errors.
using SaveGarminActivitySummary = std::function<QCoro::Task<database::GarminDailyActivity>(
    nlohmann::ordered_json summary, integrations::DeviceService devices)>;

[[nodiscard]] SaveGarminActivitySummary
saveGarminActivitySummaryJson(std::shared_ptr<database::TavroloDatabase> database);

/// What one run of the dailies files stored.
struct GarminDailyActivitySyncResult
{
    /// The stored rows, in the order of their files.
    std::vector<database::GarminDailyActivity> stored;
    /// The files that failed (logged, skipped); the files after them were still tried.
    int failures = 0;
};

/// Fetches each dailies file from the backend ("/api/garmin/data/<name>"), one after another,
/// stores its summary and hands the day's heart-rate samples to the sample store when the
/// summary has any. Uses the registry's backend client, relational database and sample store,
/// and one DeviceService for the run. Never throws.
QCoro::Task<GarminDailyActivitySyncResult>
syncGarminDailyActivities(std::vector<garmin_sync::GarminTavroloFileInfo> files);
QCoro::Task<GarminDailyActivitySyncResult>
syncGarminDailyActivities(runtime::ServiceRegistry &registry,
                          std::vector<garmin_sync::GarminTavroloFileInfo> files);

} // namespace tavrolo::activity_sync
