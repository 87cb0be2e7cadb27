#pragma once

#include "data/database/garmin_sleeps_table.h"
#include "features/integrations/device_service.h"
#include "features/integrations/garmin/garmin_files.h"
#include "features/integrations/garmin/garmin_stores.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::garmin_integration {

/// Fetches each sleep file, merges the HRV file of the same date into it (the later of two
/// with one date; an HRV failure only costs the HRV) and stores the night. Each night has its
/// own guard: a bad one is logged and skipped and the later ones are still stored. Returns the
/// rows stored, in file order. Throws only GarminSyncCancelled.
QCoro::Task<std::vector<database::GarminSleep>>
syncGarminSleepData(runtime::ServiceRegistry &registry,
                    std::vector<GarminTavroloFileInfo> sleepFiles,
                    std::vector<GarminTavroloFileInfo> hrvFiles,
                    std::shared_ptr<http::HttpCancelToken> cancel = {});

/// Merges a backend HRV file ({"hrvValues": {offset: value}}) into a sleep record: the
/// samples as they are, and the average (halves away from zero), minimum and maximum of the
/// numeric values truncated toward zero. Without numeric values the record's own statistics
/// stay.
void mergeGarminHrv(Json &record, const Json &hrvFile);

/// Stores one night (a backend file's record or one built from an export): its
/// garmin_sleeps row, replacing one of the same summary id, then its series in the sample
/// store (a series failure is only logged), and drops the cached sleep averages. Returns the
/// stored row. A missing or mistyped required key throws before anything is written.
QCoro::Task<database::GarminSleep> saveGarminSleepEntityFromJson(
    GarminStores stores, Json record, integrations::DeviceService devices);
/// The same save as an insert-or-update on the summary id, returning nothing.
QCoro::Task<void> saveGarminSleepEntityFromJsonSimple(GarminStores stores,
                                                      Json record,
                                                      integrations::DeviceService devices);

/// A series as the sample store's JSON text; none for null, an empty object or array, and
/// the texts "", "{}" and "[]".
[[nodiscard]] std::optional<QString> encodeNonEmptySeries(const Json &value);

} // namespace tavrolo::garmin_integration
