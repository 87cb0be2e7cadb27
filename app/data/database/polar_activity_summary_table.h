/*
 * Describes one SQLite table twice: as a plain row struct that code reads and fills, and as a
 * definition struct whose compile-time column list ties row members to SQL names. The two name
 * each other through Definition and Row, so a helper given just a member pointer can find the
 * table and the column. Table and Companion are then instantiated from the definition alone.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/health_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// Declared ahead because the row names its definition, while the definition needs the complete row
// to take pointers to its members.
struct PolarActivitySummary;

/// One Polar daily activity summary. Times are in seconds; the heart rates are written only by
/// the day's heart-rate update.
struct PolarActivity
{
    using Definition = PolarActivitySummary;

    std::int64_t id = 0;
    common::DateTime date;
    common::DateTime created;
    std::int64_t calories = 0;
    std::int64_t activeCalories = 0;
    // Kept as text, so SQL compares it character by character, unlike the integer counts of
    // seconds below.
    QString duration;
    std::int64_t activeSteps = 0;
    // From here an empty optional means that no value was stored, which stays distinct from a real
    // 0; the plain counts above cannot make that difference.
    std::optional<std::int64_t> inactivityAlertCount;
    std::optional<std::int64_t> sedentaryTimeSeconds;
    std::optional<std::int64_t> nonWearTimeSeconds;
    std::optional<std::int64_t> lightActivityTimeSeconds;
    std::optional<std::int64_t> moderateActivityTimeSeconds;
    std::optional<std::int64_t> highActivityTimeSeconds;
    std::optional<std::int64_t> averageMetMinutes;
    std::optional<std::int64_t> equivalentWalkingDistanceMeters;
    // The column list has no entry of its own for the three heart rates; they come from a helper
    // that is given just the row type.
    std::optional<std::int64_t> averageHeartRate;
    std::optional<std::int64_t> maxHeartRate;
    std::optional<std::int64_t> minHeartRate;
    QString stepSamples;
    QString zoneSamples;
    std::optional<std::int64_t> deviceId;
};

/// The `polar_activity_summary` table. Its INTEGER key is SQLite's row id, so an insert may
/// leave `id` out; `date` (a local midnight) carries no key, so one day may hold several rows.
struct PolarActivitySummary
{
    using Row = PolarActivity;
    static constexpr const char *tableName = "polar_activity_summary";
    static constexpr const char *rowClassName = "PolarActivity";
    static constexpr const char *companionClassName = "PolarActivitySummaryCompanion";

    // The shared heart-rate helper yields a tuple, so the columns before and after it sit in
    // tuples of their own and are joined in order. A member left out of the list still compiles,
    // but a condition on it throws std::logic_error at run time.
    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&PolarActivity::id, "id", "id"),
            column(&PolarActivity::date, "date", "date"),
            column(&PolarActivity::created, "created", "created"),
            column(&PolarActivity::calories, "calories", "calories"),
            column(&PolarActivity::activeCalories, "active_calories", "activeCalories"),
            column(&PolarActivity::duration, "duration", "duration"),
            column(&PolarActivity::activeSteps, "active_steps", "activeSteps"),
            column(&PolarActivity::inactivityAlertCount,
                   "inactivity_alert_count",
                   "inactivityAlertCount"),
            column(&PolarActivity::sedentaryTimeSeconds,
                   "sedentary_time_seconds",
                   "sedentaryTimeSeconds"),
            column(
                &PolarActivity::nonWearTimeSeconds, "non_wear_time_seconds", "nonWearTimeSeconds"),
            column(&PolarActivity::lightActivityTimeSeconds,
                   "light_activity_time_seconds",
                   "lightActivityTimeSeconds"),
            column(&PolarActivity::moderateActivityTimeSeconds,
                   "moderate_activity_time_seconds",
                   "moderateActivityTimeSeconds"),
            column(&PolarActivity::highActivityTimeSeconds,
                   "high_activity_time_seconds",
                   "highActivityTimeSeconds"),
            column(&PolarActivity::averageMetMinutes, "average_met_minutes", "averageMetMinutes"),
            column(&PolarActivity::equivalentWalkingDistanceMeters,
                   "equivalent_walking_distance_meters",
                   "equivalentWalkingDistanceMeters"),
        },
        dailyHeartRateColumns<PolarActivity>(),
        std::tuple{
            column(&PolarActivity::stepSamples, "step_samples", "stepSamples"),
            column(&PolarActivity::zoneSamples, "zone_samples", "zoneSamples"),
            deviceIdColumn<PolarActivity>(),
        });
    static constexpr Key primaryKey{{"id"}};
};

using PolarActivitySummaryTable = Table<PolarActivitySummary>;
using PolarActivitySummaryCompanion = Companion<PolarActivitySummary>;

} // namespace tavrolo::database
