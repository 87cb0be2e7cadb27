/*
 * Stores the summary of one sleep or rest period as a flat row, with the readiness and sleep
 * scores spread over prefixed columns instead of tables of their own. The definition pairs each
 * field with its SQL name and also settles its JSON key, through the choice between sqlKeyedColumn
 * and column. Table and Companion are built from that one definition, so a changed entry affects
 * the SQL side and the JSON side together.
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

struct OuraSleeps;

/// One sleep or rest period reported by the Oura service: its summary values only (the
/// series live in the sample store).
struct OuraSleep
{
    using Definition = OuraSleeps;

    // The id comes from the provider and has no default, so whoever builds a row has to fill it.
    QString id;
    // Both averages are required and start at 0, so an unset average looks like a zero reading.
    // The optional figures that follow can be truly empty.
    double averageBreath = 0;
    double averageHeartRate = 0;
    // The lowest and highest heart rate are declared with plain column, so unlike most fields they
    // do not ask for the SQL name as JSON key. The same holds for minHrv and maxHrv.
    std::optional<double> minHeartRate;
    std::optional<double> maxHeartRate;
    std::optional<std::int64_t> averageHrv;
    std::optional<std::int64_t> minHrv;
    std::optional<std::int64_t> maxHrv;
    std::int64_t awakeTime = 0;
    // The end comes before the start, here and in the column list. Both have the same type, so a
    // positional initialiser with the two swapped would still compile; set them by name.
    common::DateTime bedtimeEnd;
    common::DateTime bedtimeStart;
    // Kept as text, not as a DateTime, so the day is stored just as it was given and has to be
    // parsed before any date arithmetic.
    QString day;
    std::int64_t deepSleepDuration = 0;
    std::int64_t efficiency = 0;
    std::int64_t latency = 0;
    std::int64_t lightSleepDuration = 0;
    bool lowBatteryAlert = false;
    // A field apart from minHeartRate, with another type (integer, not double) and another way of
    // choosing its JSON key. Nothing here keeps the two equal.
    std::optional<std::int64_t> lowestHeartRate;
    std::optional<std::int64_t> period;
    // The total readiness score and its eight parts are each optional on their own, so a present
    // total does not promise that the parts are there. Test each one before use.
    std::optional<std::int64_t> readinessScore;
    std::optional<std::int64_t> readinessScoreActivityBalance;
    std::optional<std::int64_t> readinessScoreBodyTemperature;
    std::optional<std::int64_t> readinessScoreHrvBalance;
    std::optional<std::int64_t> readinessScorePreviousDayActivity;
    std::optional<std::int64_t> readinessScorePreviousNight;
    std::optional<std::int64_t> readinessScoreRecoveryIndex;
    std::optional<std::int64_t> readinessScoreRestingHeartRate;
    std::optional<std::int64_t> readinessScoreSleepBalance;
    // The same pattern for sleep: a total and seven parts. Some parts share a word with a plain
    // figure, so sleepScoreEfficiency and `efficiency` are two separate columns and must not be
    // exchanged.
    std::optional<std::int64_t> sleepScore;
    std::optional<std::int64_t> sleepScoreDeepSleep;
    std::optional<std::int64_t> sleepScoreEfficiency;
    std::optional<std::int64_t> sleepScoreLatency;
    std::optional<std::int64_t> sleepScoreRemSleep;
    std::optional<std::int64_t> sleepScoreRestfulness;
    std::optional<std::int64_t> sleepScoreTiming;
    std::optional<std::int64_t> sleepScoreTotalSleep;
    // For a deviation 0.0 is a meaningful value, so test whether the optional holds something
    // instead of comparing it with zero.
    std::optional<double> temperatureDeviation;
    std::optional<double> temperatureTrendDeviation;
    // Signed, so a negative change fits. It stands apart from the other readiness fields, and the
    // column list follows the same order.
    std::optional<std::int64_t> readinessScoreDelta;
    std::int64_t remSleepDuration = 0;
    std::int64_t restlessPeriods = 0;
    // The SQL name follows the capitals only, so sleepPhase5Min becomes sleep_phase5_min. The JSON
    // key has one more underscore, sleep_phase_5_min, and for that reason the column names its key
    // explicitly; with sqlKeyedColumn the value would be sought and written under the wrong key.
    QString sleepPhase5Min;
    std::optional<std::int64_t> sleepScoreDelta;
    std::int64_t timeInBed = 0;
    std::int64_t totalSleepDuration = 0;
    // Plain text: this definition does not limit it to a set of known values, so code that
    // branches on it should expect others.
    QString type;
    std::optional<std::int64_t> deviceId;
};

/// The `oura_sleeps` table, keyed by the provider's id of the period. Its JSON form keys most
/// fields by their SQL name.
struct OuraSleeps
{
    using Row = OuraSleep;
    static constexpr const char *tableName = "oura_sleeps";
    static constexpr const char *rowClassName = "OuraSleep";
    static constexpr const char *companionClassName = "OuraSleepsCompanion";

    // Replacing sqlKeyedColumn with column, or the reverse, can change the JSON key while the SQL
    // column stays the same. For averageHrv the SQL-keyed form gives average_hrv. For a single
    // word such as `efficiency` the SQL name and the field name are equal anyway.
    static constexpr auto columns = std::tuple{
        sqlKeyedColumn(&OuraSleep::id, "id", "id"),
        sqlKeyedColumn(&OuraSleep::averageBreath, "average_breath", "averageBreath"),
        sqlKeyedColumn(&OuraSleep::averageHeartRate, "average_heart_rate", "averageHeartRate"),
        column(&OuraSleep::minHeartRate, "min_heart_rate", "minHeartRate"),
        column(&OuraSleep::maxHeartRate, "max_heart_rate", "maxHeartRate"),
        sqlKeyedColumn(&OuraSleep::averageHrv, "average_hrv", "averageHrv"),
        column(&OuraSleep::minHrv, "min_hrv", "minHrv"),
        column(&OuraSleep::maxHrv, "max_hrv", "maxHrv"),
        sqlKeyedColumn(&OuraSleep::awakeTime, "awake_time", "awakeTime"),
        sqlKeyedColumn(&OuraSleep::bedtimeEnd, "bedtime_end", "bedtimeEnd"),
        sqlKeyedColumn(&OuraSleep::bedtimeStart, "bedtime_start", "bedtimeStart"),
        sqlKeyedColumn(&OuraSleep::day, "day", "day"),
        sqlKeyedColumn(&OuraSleep::deepSleepDuration, "deep_sleep_duration", "deepSleepDuration"),
        sqlKeyedColumn(&OuraSleep::efficiency, "efficiency", "efficiency"),
        sqlKeyedColumn(&OuraSleep::latency, "latency", "latency"),
        sqlKeyedColumn(
            &OuraSleep::lightSleepDuration, "light_sleep_duration", "lightSleepDuration"),
        sqlKeyedColumn(&OuraSleep::lowBatteryAlert, "low_battery_alert", "lowBatteryAlert"),
        sqlKeyedColumn(&OuraSleep::lowestHeartRate, "lowest_heart_rate", "lowestHeartRate"),
        sqlKeyedColumn(&OuraSleep::period, "period", "period"),
        sqlKeyedColumn(&OuraSleep::readinessScore, "readiness_score", "readinessScore"),
        sqlKeyedColumn(&OuraSleep::readinessScoreActivityBalance,
                       "readiness_score_activity_balance",
                       "readinessScoreActivityBalance"),
        sqlKeyedColumn(&OuraSleep::readinessScoreBodyTemperature,
                       "readiness_score_body_temperature",
                       "readinessScoreBodyTemperature"),
        sqlKeyedColumn(&OuraSleep::readinessScoreHrvBalance,
                       "readiness_score_hrv_balance",
                       "readinessScoreHrvBalance"),
        sqlKeyedColumn(&OuraSleep::readinessScorePreviousDayActivity,
                       "readiness_score_previous_day_activity",
                       "readinessScorePreviousDayActivity"),
        sqlKeyedColumn(&OuraSleep::readinessScorePreviousNight,
                       "readiness_score_previous_night",
                       "readinessScorePreviousNight"),
        sqlKeyedColumn(&OuraSleep::readinessScoreRecoveryIndex,
                       "readiness_score_recovery_index",
                       "readinessScoreRecoveryIndex"),
        sqlKeyedColumn(&OuraSleep::readinessScoreRestingHeartRate,
                       "readiness_score_resting_heart_rate",
                       "readinessScoreRestingHeartRate"),
        sqlKeyedColumn(&OuraSleep::readinessScoreSleepBalance,
                       "readiness_score_sleep_balance",
                       "readinessScoreSleepBalance"),
        sqlKeyedColumn(&OuraSleep::sleepScore, "sleep_score", "sleepScore"),
        sqlKeyedColumn(
            &OuraSleep::sleepScoreDeepSleep, "sleep_score_deep_sleep", "sleepScoreDeepSleep"),
        sqlKeyedColumn(
            &OuraSleep::sleepScoreEfficiency, "sleep_score_efficiency", "sleepScoreEfficiency"),
        sqlKeyedColumn(&OuraSleep::sleepScoreLatency, "sleep_score_latency", "sleepScoreLatency"),
        sqlKeyedColumn(
            &OuraSleep::sleepScoreRemSleep, "sleep_score_rem_sleep", "sleepScoreRemSleep"),
        sqlKeyedColumn(
            &OuraSleep::sleepScoreRestfulness, "sleep_score_restfulness", "sleepScoreRestfulness"),
        sqlKeyedColumn(&OuraSleep::sleepScoreTiming, "sleep_score_timing", "sleepScoreTiming"),
        sqlKeyedColumn(
            &OuraSleep::sleepScoreTotalSleep, "sleep_score_total_sleep", "sleepScoreTotalSleep"),
        sqlKeyedColumn(
            &OuraSleep::temperatureDeviation, "temperature_deviation", "temperatureDeviation"),
        sqlKeyedColumn(&OuraSleep::temperatureTrendDeviation,
                       "temperature_trend_deviation",
                       "temperatureTrendDeviation"),
        sqlKeyedColumn(
            &OuraSleep::readinessScoreDelta, "readiness_score_delta", "readinessScoreDelta"),
        sqlKeyedColumn(&OuraSleep::remSleepDuration, "rem_sleep_duration", "remSleepDuration"),
        sqlKeyedColumn(&OuraSleep::restlessPeriods, "restless_periods", "restlessPeriods"),
        column(&OuraSleep::sleepPhase5Min,
               "sleep_phase5_min",
               "sleepPhase5Min",
               {.jsonKey = "sleep_phase_5_min"}),
        sqlKeyedColumn(&OuraSleep::sleepScoreDelta, "sleep_score_delta", "sleepScoreDelta"),
        sqlKeyedColumn(&OuraSleep::timeInBed, "time_in_bed", "timeInBed"),
        sqlKeyedColumn(
            &OuraSleep::totalSleepDuration, "total_sleep_duration", "totalSleepDuration"),
        sqlKeyedColumn(&OuraSleep::type, "type", "type"),
        deviceIdColumn<OuraSleep>(),
    };
    // Only the id is unique, so several periods, such as a night and a nap, can share one `day`.
    static constexpr Key primaryKey{{"id"}};
};

using OuraSleepsTable = Table<OuraSleeps>;
using OuraSleepsCompanion = Companion<OuraSleeps>;

} // namespace tavrolo::database
