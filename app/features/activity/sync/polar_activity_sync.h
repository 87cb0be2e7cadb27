#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "data/database/database_fwd.h"
#include "data/samplestore/period/generic_period.h"
#include "features/activity/daily_activity.h"
#include "features/integrations/device_service.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::activity_sync {

using PolarActivityFetch = common::Result<std::vector<nlohmann::ordered_json>, QString>;

/// Zone index of a Polar activity zone name: "SEDENTARY" 0, "LIGHT" 1, "MODERATE" 2,
/// "VIGOROUS" 3, "HIGH" 4, any other 0.
[[nodiscard]] int polarZoneIndex(const QString &zone);

/// One item of the proxy's answer in the form the store reads: "date", "created" and "id"
/// (the date's digits) from "start_time"/"date", the hyphenated keys from the newer ones, the
/// step and zone series of "samples" as "step_samples" and "zone_samples" with the zone
/// durations summed into the activity times. The item is not changed.
[[nodiscard]] nlohmann::ordered_json normalizePolarActivity(const nlohmann::ordered_json &item);

/// The day's series as the sample store reads them: steps "ms;steps,..." from
/// "step_samples"."samples", zones "ms;index;seconds,..." from "zone_samples"."samples".
struct PolarSampleTexts
{
    QString steps;
    QString zones;
};

[[nodiscard]] PolarSampleTexts polarSampleTexts(const nlohmann::ordered_json &item);

/// The user's Polar daily activities of the local days from `from` to `to`, through the
/// backend's Polar proxy, normalised; a failure text the user can read otherwise. Throws only
/// when the registry lacks the backend client.
QCoro::Task<PolarActivityFetch> fetchPolarActivityForRange(common::DateTime from,
                                                           common::DateTime to);
QCoro::Task<PolarActivityFetch> fetchPolarActivityForRange(runtime::ServiceRegistry &registry,
                                                           common::DateTime from,
                                                           common::DateTime to);

/// Stores one normalised synced item in `polar_activity_summary` unless a stored row of its
/// date was created later; a later item replaces every row of its date (an archive day
/// included) in the same transaction as its insert. Completes with whether it was stored;
/// throws for a missing required key, a wrong kind of value and database errors.
using SavePolarActivitySummary = std::function<QCoro::Task<bool>(
    nlohmann::ordered_json item, integrations::DeviceService devices)>;

[[nodiscard]] SavePolarActivitySummary
savePolarActivitySummaryJson(std::shared_ptr<database::TavroloDatabase> database);

/// One chunk of the Polar sync: fetches the chunk's days, keeps the latest item per date,
/// stores each with the bound store and hands its series to the sample store. A failed fetch
/// is logged and ends the chunk normally; a day that fails to store is logged (its id and
/// date) and raised, ending the chunk.
using PolarActivityChunkSync = std::function<QCoro::Task<void>(
    common::DateTime from, common::DateTime to, integrations::DeviceService devices)>;

/// The chunk leg with its store bound in; the backend client and the sample store are looked
/// up in the registry at each call.
[[nodiscard]] PolarActivityChunkSync syncPolarActivityForRange(SavePolarActivitySummary save);
[[nodiscard]] PolarActivityChunkSync syncPolarActivityForRange(runtime::ServiceRegistry &registry,
                                                               SavePolarActivitySummary save);

/// The archive import's store of one day: replaces the rows of the day's date, whatever their
/// id, by one row keyed by the date's epoch milliseconds, then saves the day's step and MET
/// series as generic period samples. Completes with the same day; errors reach the caller.
using SavePolarDailyActivity =
    std::function<QCoro::Task<activity::DailyActivity>(activity::DailyActivity day)>;

[[nodiscard]] SavePolarDailyActivity
savePolarDailyActivity(std::shared_ptr<database::TavroloDatabase> database,
                       std::shared_ptr<samplestore::AbstractDuckDbService> samples);

/// The generic period samples of a day's step and MET series, with the day's integration code.
[[nodiscard]] std::vector<samplestore::GenericPeriodEntity>
dailyActivityStepsToGenericPeriods(const activity::DailyActivity &day);
[[nodiscard]] std::vector<samplestore::GenericPeriodEntity>
dailyActivityMetToGenericPeriods(const activity::DailyActivity &day);

/// Sets the heart-rate average, maximum and minimum of every `polar_activity_summary` row of
/// the date (a local midnight); nothing else changes, a date without a row stays without one.
using SetPolarHrDataAverages = std::function<QCoro::Task<void>(std::optional<std::int64_t> average,
                                                               std::optional<std::int64_t> maximum,
                                                               std::optional<std::int64_t> minimum,
                                                               common::DateTime date)>;

[[nodiscard]] SetPolarHrDataAverages
setPolarHrDataAverages(std::shared_ptr<database::TavroloDatabase> database);

} // namespace tavrolo::activity_sync
