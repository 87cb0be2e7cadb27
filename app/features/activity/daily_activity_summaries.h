#pragma once

#include "common/date_time.h"
#include "data/samplestore/activity/activity_sample_types.h"
#include "features/activity/activity_rows.h"
#include "features/activity/daily_activity.h"
#include "features/health_services/health_services.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::database {
struct OuraActivity;
struct PolarActivity;
struct GarminDailyActivity;
} // namespace tavrolo::database

namespace tavrolo::activity {

/// Sample bundles by local calendar day (local midnight).
using ActivitySamplesByDay = std::map<common::DateTime, samplestore::ActivitySamplesData>;

/// An Oura row as a day: with a non-empty bundle its classes and MET series; without one and
/// when samples are asked for, the classes parsed from the row's five-minute digits.
[[nodiscard]] DailyActivity
ouraSummaryToDailyActivity(const database::OuraActivity &row,
                           bool getSamples,
                           const std::vector<metric_query::Row> &hrSamples = {},
                           const samplestore::ActivitySamplesData *duckDbSamples = nullptr);
/// A Polar row as a day: active minutes from its ISO 8601 duration, else from its light,
/// moderate and high seconds; the bundle's MET, step and heart-rate series.
[[nodiscard]] DailyActivity
polarSummaryToDailyActivity(const database::PolarActivity &row,
                            const samplestore::ActivitySamplesData *duckDbSamples = nullptr);
/// A Garmin row as a day: total energy is active plus BMR, heart rates of 0 or less are none.
[[nodiscard]] DailyActivity
garminActivityToDailyActivity(const database::GarminDailyActivity &row,
                              const samplestore::ActivitySamplesData *duckDbSamples = nullptr);

/// The rows whose day lies between start and end inclusive, converted.
QCoro::Task<std::vector<DailyActivity>>
getOuraActivitiesForRange(ActivityServices services,
                          common::DateTime start,
                          common::DateTime end,
                          bool getSamples,
                          ActivitySamplesByDay samples = {});
/// Nothing, without reading, when `integrations` is given, not empty and lacks "polar".
QCoro::Task<std::vector<DailyActivity>>
getPolarDailyActivityForRange(ActivityServices services,
                              common::DateTime start,
                              common::DateTime end,
                              bool getSamples,
                              ActivitySamplesByDay samples = {},
                              std::optional<QStringList> integrations = std::nullopt);
QCoro::Task<std::vector<database::GarminDailyActivity>> getGarminActivitiesForRange(
    ActivityServices services, common::DateTime start, common::DateTime end);

/// Every provider's days of the range, Oura, Polar, then Garmin, with the samples of all days
/// read once per provider (a failed sample read leaves the series empty).
QCoro::Task<std::vector<DailyActivity>> getDailyActivitySummariesForRange(ActivityServices services,
                                                                          common::DateTime start,
                                                                          common::DateTime end);

/// The days of one calendar day; `integration` "oura", "polar" or "garmin" restricts them.
QCoro::Task<std::vector<DailyActivity>>
getDailyActivitySummaryForDate(ActivityServices services,
                               common::DateTime date,
                               bool getSamples = true,
                               std::optional<QString> integration = std::nullopt);

/// The day's summaries the date menu lists, one per provider record.
class DailyActivitySummariesAccess final : public health_services::DailyActivitySummaries
{
public:
    explicit DailyActivitySummariesAccess(ActivityServices services);

    QCoro::Task<std::vector<health_services::DailyActivitySummary>>
    getDailyActivitySummaryForDate(common::DateTime date) override;

private:
    ActivityServices m_services;
};

} // namespace tavrolo::activity
