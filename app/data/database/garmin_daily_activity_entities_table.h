/*
 * Binds a plain row struct for a day's totals to its SQLite table. The definition struct pairs
 * each member with its column name, and the Table and Companion templates are instantiated over
 * that definition, so this file holds no SQL and no logic of its own. The row names its definition
 * and the definition names its row, which lets generic code start from either one. A new field
 * needs both a member and an entry in the column list.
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

// Declared ahead because the row refers to its definition, while the definition needs the complete
// row to take pointers to its members.
struct GarminDailyActivityEntities;

/// The totals of one day as Garmin's daily summary reports them, under Garmin's field names
/// (`day` is its "calendarDate"). The day's dense series belong to the sample store.
struct GarminDailyActivity
{
    using Definition = GarminDailyActivityEntities;

    // The primary key, so one summary id has at most one row.
    QString summaryId;
    // A date-time, not text: it is stored as epoch seconds and leaves as milliseconds in JSON.
    // Nothing in this definition makes it unique, so two summaries with different ids can carry
    // the same day.
    common::DateTime day;
    QString activityType;
    // The zeros here and below only initialize a row object in C++. The column list declares no
    // database default for them, so a zero is not filled in by SQLite.
    std::int64_t activeKilocalories = 0;
    std::int64_t bmrKilocalories = 0;
    std::int64_t steps = 0;
    std::int64_t stepsGoal = 0;
    // The one real column of this table. A distance stored as the integer 5000 still reads as
    // 5000.0.
    double distanceInMeters = 0;
    std::int64_t durationInSeconds = 0;
    std::int64_t activeTimeInSeconds = 0;
    // A plain integer, unlike `day`: no date-time conversion applies, so 86400 stays 86400 in
    // JSON, whereas a `day` at that moment becomes 86400000.
    std::int64_t startTimeInSeconds = 0;
    // Signed, so offsets below zero are kept as they are.
    std::int64_t startTimeOffsetInSeconds = 0;
    std::int64_t floorsClimbed = 0;
    std::int64_t floorsClimbedGoal = 0;
    // The four heart rates are not optional and have no NULL form; a row object whose rates were
    // never set holds 0.
    std::int64_t minHeartRateInBeatsPerMinute = 0;
    std::int64_t maxHeartRateInBeatsPerMinute = 0;
    std::int64_t averageHeartRateInBeatsPerMinute = 0;
    std::int64_t restingHeartRateInBeatsPerMinute = 0;
    /// JSON object: time offset in seconds (decimal text) → beats per minute; "{}" when empty.
    QString timeOffsetHeartRateSamples;
    // A goal in seconds, the same unit as the moderate and vigorous durations below, so they
    // compare without conversion.
    std::int64_t intensityDurationGoalInSeconds = 0;
    // The two stress levels are integers, so a fractional level has to be rounded before it is
    // assigned.
    std::int64_t averageStressLevel = 0;
    std::int64_t maxStressLevel = 0;
    std::int64_t moderateIntensityDurationInSeconds = 0;
    std::int64_t vigorousIntensityDurationInSeconds = 0;
    // The stress durations are independent columns. Nothing here derives one from the others or
    // checks that they add up.
    std::int64_t stressDurationInSeconds = 0;
    std::int64_t restStressDurationInSeconds = 0;
    std::int64_t activityStressDurationInSeconds = 0;
    std::int64_t lowStressDurationInSeconds = 0;
    std::int64_t mediumStressDurationInSeconds = 0;
    // Free text as far as this table is concerned; no set of allowed words is enforced here.
    QString stressQualifier;
    // The only nullable column of the table: an empty optional means no device is recorded, which
    // differs from an id of 0.
    std::optional<std::int64_t> deviceId;
};

/// The `garmin_daily_activity_entities` table, keyed by Garmin's summary id.
struct GarminDailyActivityEntities
{
    using Row = GarminDailyActivity;
    // Existing database files hold the rows under this name, so changing it makes the code look
    // for another table.
    static constexpr const char *tableName = "garmin_daily_activity_entities";
    static constexpr const char *rowClassName = "GarminDailyActivity";
    static constexpr const char *companionClassName = "GarminDailyActivityEntitiesCompanion";

    // The entries carry no SQL type, since that follows from the member's C++ type. Most members
    // are 64-bit integers, so the compiler cannot notice a wrong pairing: `stepsGoal` listed under
    // "steps" would compile and put goals in the steps column. The device id comes from a helper
    // shared with the sleep table, which is why it has no `column` call here.
    static constexpr auto columns = std::tuple{
        column(&GarminDailyActivity::summaryId, "summary_id", "summaryId"),
        column(&GarminDailyActivity::day, "day", "day"),
        column(&GarminDailyActivity::activityType, "activity_type", "activityType"),
        column(
            &GarminDailyActivity::activeKilocalories, "active_kilocalories", "activeKilocalories"),
        column(&GarminDailyActivity::bmrKilocalories, "bmr_kilocalories", "bmrKilocalories"),
        column(&GarminDailyActivity::steps, "steps", "steps"),
        column(&GarminDailyActivity::stepsGoal, "steps_goal", "stepsGoal"),
        column(&GarminDailyActivity::distanceInMeters, "distance_in_meters", "distanceInMeters"),
        column(&GarminDailyActivity::durationInSeconds, "duration_in_seconds", "durationInSeconds"),
        column(&GarminDailyActivity::activeTimeInSeconds,
               "active_time_in_seconds",
               "activeTimeInSeconds"),
        column(&GarminDailyActivity::startTimeInSeconds,
               "start_time_in_seconds",
               "startTimeInSeconds"),
        column(&GarminDailyActivity::startTimeOffsetInSeconds,
               "start_time_offset_in_seconds",
               "startTimeOffsetInSeconds"),
        column(&GarminDailyActivity::floorsClimbed, "floors_climbed", "floorsClimbed"),
        column(&GarminDailyActivity::floorsClimbedGoal, "floors_climbed_goal", "floorsClimbedGoal"),
        column(&GarminDailyActivity::minHeartRateInBeatsPerMinute,
               "min_heart_rate_in_beats_per_minute",
               "minHeartRateInBeatsPerMinute"),
        column(&GarminDailyActivity::maxHeartRateInBeatsPerMinute,
               "max_heart_rate_in_beats_per_minute",
               "maxHeartRateInBeatsPerMinute"),
        column(&GarminDailyActivity::averageHeartRateInBeatsPerMinute,
               "average_heart_rate_in_beats_per_minute",
               "averageHeartRateInBeatsPerMinute"),
        column(&GarminDailyActivity::restingHeartRateInBeatsPerMinute,
               "resting_heart_rate_in_beats_per_minute",
               "restingHeartRateInBeatsPerMinute"),
        column(&GarminDailyActivity::timeOffsetHeartRateSamples,
               "time_offset_heart_rate_samples",
               "timeOffsetHeartRateSamples"),
        column(&GarminDailyActivity::intensityDurationGoalInSeconds,
               "intensity_duration_goal_in_seconds",
               "intensityDurationGoalInSeconds"),
        column(
            &GarminDailyActivity::averageStressLevel, "average_stress_level", "averageStressLevel"),
        column(&GarminDailyActivity::maxStressLevel, "max_stress_level", "maxStressLevel"),
        column(&GarminDailyActivity::moderateIntensityDurationInSeconds,
               "moderate_intensity_duration_in_seconds",
               "moderateIntensityDurationInSeconds"),
        column(&GarminDailyActivity::vigorousIntensityDurationInSeconds,
               "vigorous_intensity_duration_in_seconds",
               "vigorousIntensityDurationInSeconds"),
        column(&GarminDailyActivity::stressDurationInSeconds,
               "stress_duration_in_seconds",
               "stressDurationInSeconds"),
        column(&GarminDailyActivity::restStressDurationInSeconds,
               "rest_stress_duration_in_seconds",
               "restStressDurationInSeconds"),
        column(&GarminDailyActivity::activityStressDurationInSeconds,
               "activity_stress_duration_in_seconds",
               "activityStressDurationInSeconds"),
        column(&GarminDailyActivity::lowStressDurationInSeconds,
               "low_stress_duration_in_seconds",
               "lowStressDurationInSeconds"),
        column(&GarminDailyActivity::mediumStressDurationInSeconds,
               "medium_stress_duration_in_seconds",
               "mediumStressDurationInSeconds"),
        column(&GarminDailyActivity::stressQualifier, "stress_qualifier", "stressQualifier"),
        deviceIdColumn<GarminDailyActivity>(),
    };
    // Names the SQL column, not the C++ member, so it has to match the spelling in the list above.
    static constexpr Key primaryKey{{"summary_id"}};
};

using GarminDailyActivityEntitiesTable = Table<GarminDailyActivityEntities>;
using GarminDailyActivityEntitiesCompanion = Companion<GarminDailyActivityEntities>;

} // namespace tavrolo::database
