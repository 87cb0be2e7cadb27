#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/integrations/device_service.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace tavrolo::activity_sync {

/// Stores one Oura daily activity summary (an item of the answer's "data") in
/// `oura_activity_summary`, insert-or-update by id, with the Oura ring as its device; the
/// day's heart-rate columns stay as they are. Throws for a missing required key or
/// "contributors" object, a wrong kind of value and database errors.
using SaveOuraActivitySummary = std::function<QCoro::Task<void>(
    nlohmann::ordered_json item, integrations::DeviceService devices)>;

[[nodiscard]] SaveOuraActivitySummary
saveOuraActivitySummaryJson(std::shared_ptr<database::TavroloDatabase> database);

/// One chunk of the Oura sync: fetches the daily activity of the local days from `start` to
/// `end` through the backend's Oura proxy, stores each item and hands its MET and activity
/// class series to the sample store. An invalid status or missing data is logged and ends the
/// chunk; an item that fails is logged (its id and day) and the next is tried. Throws only what
/// the request throws (no answer, a status from 500 on). Uses the registry's backend client,
/// relational database and sample store.
QCoro::Task<void> syncOuraActivitySummaries(common::DateTime start,
                                            common::DateTime end,
                                            integrations::DeviceService devices);
QCoro::Task<void> syncOuraActivitySummaries(runtime::ServiceRegistry &registry,
                                            common::DateTime start,
                                            common::DateTime end,
                                            integrations::DeviceService devices);

} // namespace tavrolo::activity_sync
