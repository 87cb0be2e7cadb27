/*
 * Binds a plain row struct for one sleep summary to its SQLite table, through a definition that
 * pairs members with column names and is handed to the Table and Companion templates. The core
 * times and durations are required, while measurements and scores that a summary may lack are
 * optional and become NULL. Two forms of time live side by side: the calendar date is text, and
 * the start and end are date-times stored as epoch seconds. A new field needs both a member and an
 * entry in the column list.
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

// Declared ahead so the row can name its definition, which in turn needs the complete row for its
// member pointers.
struct GarminSleeps;

/// One Garmin sleep summary (a night, with the day's nap time as a total). The night's series
/// live in the sample store under the summary id; the three series columns here are kept
/// for old files and written empty or NULL.
struct GarminSleep
{
    using Definition = GarminSleeps;

    // The primary key. The calendar date is not part of it, so two summaries with different ids
    // can share a date.
    QString summaryId;
    /// "yyyy-MM-dd", compared as text by the range queries.
    QString calendarDate;
    // A separate column, not computed from the start and end times or from the phase durations
    // below; changing one leaves the others as they were.
    std::int64_t durationInSeconds = 0;
    std::int64_t totalNapDurationInSeconds = 0;
    // Both ends lose their fraction of a second when stored: an end at 06:30:15.8 is read back as
    // 06:30:15.
    common::DateTime startTime;
    common::DateTime endTime;
    // Plain signed seconds, kept apart from the start time; no conversion in this table applies
    // it.
    std::int64_t startTimeOffsetInSeconds = 0;
    std::int64_t unmeasurableSleepInSeconds = 0;
    std::int64_t deepSleepDurationInSeconds = 0;
    std::int64_t lightSleepDurationInSeconds = 0;
    std::int64_t remSleepInSeconds = 0;
    std::int64_t awakeDurationInSeconds = 0;
    // Not optional, so an unused value is empty text; the two series columns further down can be
    // NULL instead.
    QString sleepLevelsMap;
    QString validation;
    // Nullable text, unlike `sleepLevelsMap`, so code reading this column or the next must handle
    // an empty optional.
    std::optional<QString> timeOffsetSleepSpo2;
    std::optional<QString> timeOffsetSleepRespiration;
    // Absent and zero are different here: an empty optional is stored as NULL, and 0 as the number
    // 0. The same holds for the other optional numbers below.
    std::optional<std::int64_t> hrvAverage;
    std::optional<std::int64_t> hrvMin;
    std::optional<std::int64_t> hrvMax;
    std::optional<std::int64_t> stressAverage;
    std::optional<std::int64_t> stressMin;
    std::optional<std::int64_t> stressMax;
    // Value and qualifier are separate nullable columns, so either may be present without the
    // other.
    std::optional<std::int64_t> overallSleepScoreValue;
    std::optional<QString> overallSleepScoreQualifier;
    // Independent of `overallSleepScoreValue`: setting one does not fill the other.
    std::optional<std::int64_t> sleepScore;
    // Garmin's qualifier words of the score's components, not numbers.
    std::optional<QString> sleepScoreDuration;
    // Despite the numeric ring of names such as the percentages below, these members are text;
    // assigning a number needs an explicit conversion.
    std::optional<QString> sleepScoreStress;
    std::optional<QString> sleepScoreAwakeCount;
    std::optional<QString> sleepScoreRemPercentage;
    std::optional<QString> sleepScoreRestlessness;
    std::optional<QString> sleepScoreLightPercentage;
    std::optional<QString> sleepScoreDeepPercentage;
    // Empty when no device is recorded. This definition declares no foreign key for it.
    std::optional<std::int64_t> deviceId;
};

/// The `garmin_sleeps` table, keyed by Garmin's summary id.
struct GarminSleeps
{
    using Row = GarminSleep;
    // Must stay the name under which existing files hold their rows.
    static constexpr const char *tableName = "garmin_sleeps";
    static constexpr const char *rowClassName = "GarminSleep";
    static constexpr const char *companionClassName = "GarminSleepsCompanion";

    // Each entry ties a member to its column, and the member's type decides the SQL type:
    // `calendar_date` is TEXT, while `start_time` and `end_time` are INTEGER. Comparing dates as
    // text works only with zero padding: "2024-03-09" sorts before "2024-03-10", but "2024-3-9"
    // would sort after both. Neighbours such as `hrvMin` and `hrvMax` have the same type, so
    // swapping their names would compile and exchange the values.
    static constexpr auto columns = std::tuple{
        column(&GarminSleep::summaryId, "summary_id", "summaryId"),
        column(&GarminSleep::calendarDate, "calendar_date", "calendarDate"),
        column(&GarminSleep::durationInSeconds, "duration_in_seconds", "durationInSeconds"),
        column(&GarminSleep::totalNapDurationInSeconds,
               "total_nap_duration_in_seconds",
               "totalNapDurationInSeconds"),
        column(&GarminSleep::startTime, "start_time", "startTime"),
        column(&GarminSleep::endTime, "end_time", "endTime"),
        column(&GarminSleep::startTimeOffsetInSeconds,
               "start_time_offset_in_seconds",
               "startTimeOffsetInSeconds"),
        column(&GarminSleep::unmeasurableSleepInSeconds,
               "unmeasurable_sleep_in_seconds",
               "unmeasurableSleepInSeconds"),
        column(&GarminSleep::deepSleepDurationInSeconds,
               "deep_sleep_duration_in_seconds",
               "deepSleepDurationInSeconds"),
        column(&GarminSleep::lightSleepDurationInSeconds,
               "light_sleep_duration_in_seconds",
               "lightSleepDurationInSeconds"),
        column(&GarminSleep::remSleepInSeconds, "rem_sleep_in_seconds", "remSleepInSeconds"),
        column(&GarminSleep::awakeDurationInSeconds,
               "awake_duration_in_seconds",
               "awakeDurationInSeconds"),
        column(&GarminSleep::sleepLevelsMap, "sleep_levels_map", "sleepLevelsMap"),
        column(&GarminSleep::validation, "validation", "validation"),
        column(&GarminSleep::timeOffsetSleepSpo2, "time_offset_sleep_spo2", "timeOffsetSleepSpo2"),
        column(&GarminSleep::timeOffsetSleepRespiration,
               "time_offset_sleep_respiration",
               "timeOffsetSleepRespiration"),
        column(&GarminSleep::hrvAverage, "hrv_average", "hrvAverage"),
        column(&GarminSleep::hrvMin, "hrv_min", "hrvMin"),
        column(&GarminSleep::hrvMax, "hrv_max", "hrvMax"),
        column(&GarminSleep::stressAverage, "stress_average", "stressAverage"),
        column(&GarminSleep::stressMin, "stress_min", "stressMin"),
        column(&GarminSleep::stressMax, "stress_max", "stressMax"),
        column(&GarminSleep::overallSleepScoreValue,
               "overall_sleep_score_value",
               "overallSleepScoreValue"),
        column(&GarminSleep::overallSleepScoreQualifier,
               "overall_sleep_score_qualifier",
               "overallSleepScoreQualifier"),
        column(&GarminSleep::sleepScore, "sleep_score", "sleepScore"),
        column(&GarminSleep::sleepScoreDuration, "sleep_score_duration", "sleepScoreDuration"),
        column(&GarminSleep::sleepScoreStress, "sleep_score_stress", "sleepScoreStress"),
        column(
            &GarminSleep::sleepScoreAwakeCount, "sleep_score_awake_count", "sleepScoreAwakeCount"),
        column(&GarminSleep::sleepScoreRemPercentage,
               "sleep_score_rem_percentage",
               "sleepScoreRemPercentage"),
        column(&GarminSleep::sleepScoreRestlessness,
               "sleep_score_restlessness",
               "sleepScoreRestlessness"),
        column(&GarminSleep::sleepScoreLightPercentage,
               "sleep_score_light_percentage",
               "sleepScoreLightPercentage"),
        column(&GarminSleep::sleepScoreDeepPercentage,
               "sleep_score_deep_percentage",
               "sleepScoreDeepPercentage"),
        deviceIdColumn<GarminSleep>(),
    };
    // Uses the column's SQL name; renaming the column in the list above means changing it here
    // too.
    static constexpr Key primaryKey{{"summary_id"}};
};

using GarminSleepsTable = Table<GarminSleeps>;
using GarminSleepsCompanion = Companion<GarminSleeps>;

} // namespace tavrolo::database
