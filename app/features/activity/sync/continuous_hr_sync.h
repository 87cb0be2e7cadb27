#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "data/database/database_fwd.h"
#include "data/samplestore/period/continuous_hr_data.h"
#include "data/samplestore/period/generic_period.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::activity_sync {

using HeartRateFetch = common::Result<std::vector<nlohmann::ordered_json>, QString>;

/// Appends the heart-rate generic period sample of one (time, bpm) pair of a source ("oura",
/// "polar") to `entities`.
void continuousHrToGenericPeriodEntities(std::vector<samplestore::GenericPeriodEntity> &entities,
                                         const common::DateTime &time,
                                         int heartRate,
                                         const QString &source);

/// Stores days of continuous heart rate in the sample store's heart-rate samples, upserted by
/// source and time in one transaction: the rows that saving them as heart-rate generic period
/// samples and then as continuous samples would leave. Without an open store it throws
/// SampleStoreStateError; errors reach the caller.
using SaveContinuousHrData =
    std::function<QCoro::Task<void>(std::vector<samplestore::ContinuousHrData> days)>;

[[nodiscard]] SaveContinuousHrData
saveContinuousHrData(std::shared_ptr<samplestore::AbstractDuckDbService> samples);

/// The Oura heart rate from the start date's midnight to `end` through the backend's Oura
/// proxy: its entries ({"timestamp", "bpm"}), or the text the user reads of a failure.
QCoro::Task<HeartRateFetch> fetchOuraContinuousHrForRange(common::DateTime start,
                                                          common::DateTime end);
QCoro::Task<HeartRateFetch> fetchOuraContinuousHrForRange(runtime::ServiceRegistry &registry,
                                                          common::DateTime start,
                                                          common::DateTime end);

/// One record per calendar date of the entries' times (the UTC date of a time given with an
/// offset), dated at that date's local midnight, source "oura", in first-seen order.
[[nodiscard]] std::vector<samplestore::ContinuousHrData>
convertOuraHrDataToContinuousHrData(const std::vector<nlohmann::ordered_json> &entries);

/// Converts the Oura heart-rate entries on a worker and stores the days through `save`; the
/// window's thread copies neither.
QCoro::Task<void> storeOuraHeartRate(SaveContinuousHrData save,
                                     std::vector<nlohmann::ordered_json> entries);

/// One chunk of the Oura sync's heart rate: fetch, convert, store. A failed fetch is logged;
/// a conversion or store error reaches the caller. Uses the registry's backend client and
/// sample store.
QCoro::Task<void> syncOuraContinuousHrForRange(common::DateTime start, common::DateTime end);
QCoro::Task<void> syncOuraContinuousHrForRange(runtime::ServiceRegistry &registry,
                                               common::DateTime start,
                                               common::DateTime end);

/// The Polar 24/7 heart rate of the days after `start` up to `end` (chunks share their
/// boundary day) through the backend's Polar proxy: the day entries under "heart_rates". A 204
/// is no days; another status below 500 fails with the text the user reads. Throws for a failed
/// request and an answer without the list.
QCoro::Task<HeartRateFetch> fetchPolarHr247ForRange(common::DateTime start, common::DateTime end);
QCoro::Task<HeartRateFetch> fetchPolarHr247ForRange(runtime::ServiceRegistry &registry,
                                                    common::DateTime start,
                                                    common::DateTime end);

/// Reads the Polar day entries ("date", "heart_rate_samples") on a worker, stores their days
/// through `save`, then each day's average, maximum and minimum of its positive samples through
/// `setAverages`; the window's thread neither copies nor reads them. An unreadable entry or a
/// failed store is logged and stores nothing more.
QCoro::Task<void> storePolarHeartRate(SaveContinuousHrData save,
                                      SetPolarHrDataAverages setAverages,
                                      std::vector<nlohmann::ordered_json> entries);

/// One chunk of the Polar sync's heart rate: stores every day's samples with the bound store,
/// then writes each day's average, maximum and minimum of its positive samples onto its Polar
/// activity rows. A failed fetch is raised (the failure's text as the error); an error after
/// it is logged and ends the chunk.
using PolarHr247ChunkSync =
    std::function<QCoro::Task<void>(common::DateTime start, common::DateTime end)>;

[[nodiscard]] PolarHr247ChunkSync
syncPolarHr247ForRange(SaveContinuousHrData save,
                       std::shared_ptr<database::TavroloDatabase> database);
[[nodiscard]] PolarHr247ChunkSync
syncPolarHr247ForRange(runtime::ServiceRegistry &registry,
                       SaveContinuousHrData save,
                       std::shared_ptr<database::TavroloDatabase> database);

} // namespace tavrolo::activity_sync
