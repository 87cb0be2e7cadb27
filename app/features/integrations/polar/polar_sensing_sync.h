#pragma once

#include "common/date_time.h"
#include "data/database/polar_cardio_load_entities_table.h"
#include "data/database/polar_sensing_entities_table.h"
#include "features/integrations/device_service.h"
#include "features/integrations/polar/polar_backend.h"
#include "features/integrations/polar/polar_sleep_sync.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::polar_integration {

// Bio-sensing: body temperature, skin temperature and SpO2, one record per key.

/// All of the user's sensing records (the three lists are not limited to a range), folded by
/// key in the order keys first appear: body-temperature periods by their date (their first
/// sample's values), skin-temperature nights by "sleep_date", SpO2 tests by the local day of
/// "test_time"; a skin-temperature night and an SpO2 test of one date are one record typed by
/// the first. Each list fails alone: a failed request or an element of the wrong shape is
/// logged and ends that list, a status other than 200 is passed over. Throws only
/// PolarSyncCancelled.
QCoro::Task<PolarFetch> fetchPolarSensingData(PolarBackend backend);

/// Stores one sensing record as its polar_sensing_entities row, upserted by id; completes
/// with false for a record without any date key (nothing written). Throws for a date that
/// does not parse or a value of the wrong kind.
using SavePolarSensing = std::function<QCoro::Task<bool>(Json record)>;

[[nodiscard]] SavePolarSensing
savePolarSensingJson(std::shared_ptr<database::TavroloDatabase> database);

/// The sensing step: fetches every record and saves each; a record that cannot be stored is
/// logged and skipped, a failed fetch is logged. The range is not used. Throws only
/// PolarSyncCancelled.
using PolarSensingStep =
    std::function<QCoro::Task<PolarStepCount>(common::DateTime start, common::DateTime end)>;

[[nodiscard]] PolarSensingStep syncPolarSensingForRange(PolarBackend backend,
                                                        SavePolarSensing save);

/// The row of a sensing record; none without a date key. Throws for a date that does not
/// parse or a value of the wrong kind.
[[nodiscard]] std::optional<database::PolarSensingEntity> polarSensingRow(const Json &record);

// Cardio load: one row per day.

/// The cardio-load days from `from` to `to` ("yyyy-MM-dd" both): the answer's list for a 200,
/// "Failed to fetch Polar cardio load data" for another status or a failed request (a backend
/// error: the framework's text of its code). Throws PolarFormatError for a 200 whose body is
/// no list and PolarSyncCancelled.
QCoro::Task<PolarFetch>
fetchPolarCardioLoadForRange(PolarBackend backend, common::DateTime from, common::DateTime to);

/// Stores one cardio-load day, upserted by its id (the day's date and "_polar"), linked to the
/// generic Polar device. Throws for a day that is no object, a missing or unreadable "date" or
/// a value that is no number.
using SavePolarCardioLoad =
    std::function<QCoro::Task<void>(Json day, integrations::DeviceService devices)>;

[[nodiscard]] SavePolarCardioLoad
savePolarCardioLoadEntityJson(std::shared_ptr<database::TavroloDatabase> database);

/// The cardio-load step of one part: a part that starts before the 28-day cutoff is fetched
/// as the days after its start, then its first day; any other in one request. A failed fetch
/// is logged and thrown as PolarFetchFailure (or the request's own error), which ends the run;
/// a day that cannot be stored is logged and skipped.
using PolarCardioLoadStep = std::function<QCoro::Task<PolarStepCount>(
    common::DateTime start, common::DateTime end, integrations::DeviceService devices)>;

[[nodiscard]] PolarCardioLoadStep syncPolarCardioLoadForRange(PolarBackend backend,
                                                              SavePolarCardioLoad save);

/// The row of a cardio-load day with its device; throws as the saver does.
[[nodiscard]] database::PolarCardioLoadEntity
polarCardioLoadRow(const Json &day, std::optional<std::int64_t> deviceId);

} // namespace tavrolo::polar_integration
