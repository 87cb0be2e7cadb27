/*
 * Defines how a day's activity record is stored: a row struct for use in code, and a definition
 * that ties its fields to SQL columns. The column list is joined from this table's own entries and
 * the shared heart rate and device id entries of health_columns.h. Table and Companion are both
 * built from the definition, so a new field needs a struct member and an entry in the list; the
 * member alone does not make a column.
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

// The full definition needs pointers to the row's members, so the row has to come first and can
// only refer to this name.
struct OuraActivitySummary;

/// One daily activity record of the Oura ring. The dense series live in the sample store;
/// `class5min`, `metSamples`, `metSampleInterval` and `metSampleTimeStamp` only hold
/// placeholders.
struct OuraActivity
{
    using Definition = OuraActivitySummary;

    QString id;
    // From here to the last contribution the figures are plain numbers that start at 0. A row
    // therefore cannot tell a figure that was left unset from a real zero.
    std::int64_t sedentaryMetMinutes = 0;
    std::int64_t restingTime = 0;
    std::int64_t nonWearTime = 0;
    std::int64_t metersToTarget = 0;
    std::int64_t mediumActivityTime = 0;
    std::int64_t mediumActivityMetMinutes = 0;
    std::int64_t highActivityMetMinutes = 0;
    std::int64_t highActivityTime = 0;
    std::int64_t lowActivityTime = 0;
    std::int64_t lowActivityMetMinutes = 0;
    std::int64_t inactivityAlerts = 0;
    std::int64_t equivalentWalkingDistanceMeters = 0;
    std::int64_t targetMeters = 0;
    // A double between integer figures, so an average such as 1.5 keeps its fraction.
    double averageMetMinutes = 0;
    std::int64_t score = 0;
    std::int64_t steps = 0;
    std::int64_t activeCalories = 0;
    std::int64_t targetCalories = 0;
    std::int64_t totalCalories = 0;
    std::int64_t sedentaryTime = 0;
    // The six contributions are stored beside `score`, and nothing here derives one from the
    // other, so a change to one leaves the other as it was.
    std::int64_t contributionMeetDailyTargets = 0;
    std::int64_t contributionMoveEveryHour = 0;
    std::int64_t contributionRecoveryTime = 0;
    std::int64_t contributionStayActive = 0;
    std::int64_t contributionTrainingFrequency = 0;
    std::int64_t contributionTrainingVolume = 0;
    // Optional, unlike the totals above: a day without a heart rate stays empty instead of reading
    // as 0. These three have no entry of their own in the list below, because
    // dailyHeartRateColumns supplies them.
    std::optional<std::int64_t> averageHeartRate;
    std::optional<std::int64_t> maxHeartRate;
    std::optional<std::int64_t> minHeartRate;
    // The placeholder fields are not optional, so they remain part of each row although the real
    // series are kept elsewhere.
    QString class5min;
    QString metSamples;
    double metSampleInterval = 0;
    common::DateTime metSampleTimeStamp;
    // A DateTime here, while OuraSleep holds its `day` as text, so the two need a conversion
    // before they are compared.
    common::DateTime day;
    std::optional<std::int64_t> deviceId;
};

/// The `oura_activity_summary` table, keyed by the provider's record id; `day` (a local
/// midnight) carries no key, so one day may hold several records.
struct OuraActivitySummary
{
    using Row = OuraActivity;
    static constexpr const char *tableName = "oura_activity_summary";
    static constexpr const char *rowClassName = "OuraActivity";
    static constexpr const char *companionClassName = "OuraActivitySummaryCompanion";

    // tuple_cat keeps the order of its parts: 27 own columns, then the heart rates, then the rest.
    // dailyHeartRateColumns yields a tuple and is passed as a part of its own, while
    // deviceIdColumn yields a single column and sits inside the last tuple's braces. In the SQL
    // names only capitals bring an underscore, so metSampleTimeStamp becomes
    // met_sample_time_stamp, but class5min stays class5min.
    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&OuraActivity::id, "id", "id"),
            column(
                &OuraActivity::sedentaryMetMinutes, "sedentary_met_minutes", "sedentaryMetMinutes"),
            column(&OuraActivity::restingTime, "resting_time", "restingTime"),
            column(&OuraActivity::nonWearTime, "non_wear_time", "nonWearTime"),
            column(&OuraActivity::metersToTarget, "meters_to_target", "metersToTarget"),
            column(&OuraActivity::mediumActivityTime, "medium_activity_time", "mediumActivityTime"),
            column(&OuraActivity::mediumActivityMetMinutes,
                   "medium_activity_met_minutes",
                   "mediumActivityMetMinutes"),
            column(&OuraActivity::highActivityMetMinutes,
                   "high_activity_met_minutes",
                   "highActivityMetMinutes"),
            column(&OuraActivity::highActivityTime, "high_activity_time", "highActivityTime"),
            column(&OuraActivity::lowActivityTime, "low_activity_time", "lowActivityTime"),
            column(&OuraActivity::lowActivityMetMinutes,
                   "low_activity_met_minutes",
                   "lowActivityMetMinutes"),
            column(&OuraActivity::inactivityAlerts, "inactivity_alerts", "inactivityAlerts"),
            column(&OuraActivity::equivalentWalkingDistanceMeters,
                   "equivalent_walking_distance_meters",
                   "equivalentWalkingDistanceMeters"),
            column(&OuraActivity::targetMeters, "target_meters", "targetMeters"),
            column(&OuraActivity::averageMetMinutes, "average_met_minutes", "averageMetMinutes"),
            column(&OuraActivity::score, "score", "score"),
            column(&OuraActivity::steps, "steps", "steps"),
            column(&OuraActivity::activeCalories, "active_calories", "activeCalories"),
            column(&OuraActivity::targetCalories, "target_calories", "targetCalories"),
            column(&OuraActivity::totalCalories, "total_calories", "totalCalories"),
            column(&OuraActivity::sedentaryTime, "sedentary_time", "sedentaryTime"),
            column(&OuraActivity::contributionMeetDailyTargets,
                   "contribution_meet_daily_targets",
                   "contributionMeetDailyTargets"),
            column(&OuraActivity::contributionMoveEveryHour,
                   "contribution_move_every_hour",
                   "contributionMoveEveryHour"),
            column(&OuraActivity::contributionRecoveryTime,
                   "contribution_recovery_time",
                   "contributionRecoveryTime"),
            column(&OuraActivity::contributionStayActive,
                   "contribution_stay_active",
                   "contributionStayActive"),
            column(&OuraActivity::contributionTrainingFrequency,
                   "contribution_training_frequency",
                   "contributionTrainingFrequency"),
            column(&OuraActivity::contributionTrainingVolume,
                   "contribution_training_volume",
                   "contributionTrainingVolume"),
        },
        dailyHeartRateColumns<OuraActivity>(),
        std::tuple{
            column(&OuraActivity::class5min, "class5min", "class5min"),
            column(&OuraActivity::metSamples, "met_samples", "metSamples"),
            column(&OuraActivity::metSampleInterval, "met_sample_interval", "metSampleInterval"),
            column(
                &OuraActivity::metSampleTimeStamp, "met_sample_time_stamp", "metSampleTimeStamp"),
            column(&OuraActivity::day, "day", "day"),
            deviceIdColumn<OuraActivity>(),
        });
    // Keys are given by SQL column name, not by field name.
    static constexpr Key primaryKey{{"id"}};
};

using OuraActivitySummaryTable = Table<OuraActivitySummary>;
using OuraActivitySummaryCompanion = Companion<OuraActivitySummary>;

} // namespace tavrolo::database
