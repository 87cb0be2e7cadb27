#pragma once

#include "data/database/database_fwd.h"
#include "data/database/garmin_stress_entities_table.h"
#include "features/integrations/device_service.h"
#include "features/integrations/garmin/garmin_files.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::garmin_integration {

/// Fetches and stores each stress file, one after another; a bad file is logged and skipped.
/// Throws only GarminSyncCancelled.
QCoro::Task<void> syncGarminStressData(runtime::ServiceRegistry &registry,
                                       std::vector<GarminTavroloFileInfo> stressFiles,
                                       std::shared_ptr<http::HttpCancelToken> cancel = {});

/// Stores one stress day as its garmin_stress_entities row (its two series as JSON text, "null"
/// when absent), replacing one of the same summary id, on the generic Garmin watch. Returns the
/// stored row; a missing or mistyped required key throws before anything is written.
QCoro::Task<database::GarminStressEntity>
saveGarminStressEntityFromJson(std::shared_ptr<database::TavroloDatabase> database,
                               Json record,
                               integrations::DeviceService devices);

} // namespace tavrolo::garmin_integration
