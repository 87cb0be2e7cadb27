/*
 * Maps a night of sleep to a SQLite table keyed by its date text, and also fixes the names the
 * night has in JSON. The row struct carries the sleep summary as required fields and the values
 * that may be missing as optionals. The definition struct ties the members to their SQL names and,
 * where the JSON key differs, states that key too. Table and Companion are built from this
 * definition, so a change to a name here reaches both storage and exchange.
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

// The row needs just this name, but the definition must come after the row because expressions
// such as &PolarSleep::date require the complete type.
struct PolarSleeps;

/// One night recorded by a Polar device: the sleep summary merged with the nightly-recharge
/// values of the same date. Durations are in seconds.
struct PolarSleep
{
    using Definition = PolarSleeps;

    // A text key whose zero-padded form sorts in calendar order: month "09" comes before "10", so
    // range conditions and ordering on it work. Text without the padding would break both.
    QString date;
    common::DateTime startTime;
    common::DateTime endTime;
    // Required text, unlike the optional integer device id of the activity and cardio-load rows,
    // so the two cannot be compared without a conversion.
    QString deviceId;
    double continuity = 0;
    std::int64_t continuityClass = 0;
    // Unrecognized sleep is held apart from the light, deep and REM stages, so a total over the
    // stages has to add it as well.
    std::int64_t lightSleep = 0;
    std::int64_t deepSleep = 0;
    std::int64_t remSleep = 0;
    std::int64_t unrecognizedSleep = 0;
    std::int64_t sleepScore = 0;
    // Nothing here ties the total to the short and long durations: changing one of the three
    // leaves the others as they were.
    std::int64_t totalInterruptionDuration = 0;
    std::int64_t shortInterruptionDuration = 0;
    std::int64_t longInterruptionDuration = 0;
    std::int64_t sleepCharde = 0;
    std::int64_t sleepGoal = 0;
    // From here on a value may be missing, and an empty optional keeps that apart from a measured
    // 0.
    std::optional<std::int64_t> sleepRating;
    std::optional<std::int64_t> sleepCycles;
    std::optional<double> groupDurationScore;
    std::optional<double> groupSolidityScore;
    std::optional<double> groupRegenerationScore;
    // Stored as one text value, so a condition on it sees the whole night and not a single stage.
    std::optional<QString> hypnogram;
    std::optional<std::int64_t> heartRateAvg;
    std::optional<std::int64_t> heartRateMin;
    std::optional<std::int64_t> heartRateMax;
    std::optional<std::int64_t> beatToBeatAvg;
    std::optional<std::int64_t> beatToBeatMin;
    std::optional<std::int64_t> beatToBeatMax;
    // These three are short in SQL but spelled out in JSON, as in hrv_avg and
    // heart_rate_variability_avg.
    std::optional<std::int64_t> hrvAvg;
    std::optional<std::int64_t> hrvMin;
    std::optional<std::int64_t> hrvMax;
    std::optional<double> breathingRateAvg;
    std::optional<double> breathingRateMin;
    std::optional<double> breathingRateMax;
    // The last three fields are optional so that a night can be stored with its sleep summary
    // alone.
    std::optional<std::int64_t> nightlyRechargeStatus;
    std::optional<double> ansCharge;
    std::optional<std::int64_t> ansChargeStatus;
};

/// The `polar_sleeps` table: at most one night per "yyyy-MM-dd" date. `device_id` is plain
/// text (empty without a device), not a link. The JSON form keys most fields by their SQL
/// name and a few by the provider's own key.
struct PolarSleeps
{
    using Row = PolarSleep;
    static constexpr const char *tableName = "polar_sleeps";
    static constexpr const char *rowClassName = "PolarSleep";
    static constexpr const char *companionClassName = "PolarSleepsCompanion";

    // With sqlKeyedColumn one string serves SQL and JSON, so editing it changes both. An explicit
    // jsonKey separates them: startTime is start_time in the table and sleep_start_time in JSON.
    // Renaming the SQL side also breaks databases that already hold the old column, while renaming
    // a jsonKey affects just the exchanged form.
    static constexpr auto columns = std::tuple{
        sqlKeyedColumn(&PolarSleep::date, "date", "date"),
        column(&PolarSleep::startTime, "start_time", "startTime", {.jsonKey = "sleep_start_time"}),
        column(&PolarSleep::endTime, "end_time", "endTime", {.jsonKey = "sleep_end_time"}),
        sqlKeyedColumn(&PolarSleep::deviceId, "device_id", "deviceId"),
        sqlKeyedColumn(&PolarSleep::continuity, "continuity", "continuity"),
        column(&PolarSleep::continuityClass, "continuity_class", "continuityClass"),
        sqlKeyedColumn(&PolarSleep::lightSleep, "light_sleep", "lightSleep"),
        sqlKeyedColumn(&PolarSleep::deepSleep, "deep_sleep", "deepSleep"),
        sqlKeyedColumn(&PolarSleep::remSleep, "rem_sleep", "remSleep"),
        column(&PolarSleep::unrecognizedSleep,
               "unrecognized_sleep",
               "unrecognizedSleep",
               {.jsonKey = "unrecognized_sleep_stage"}),
        sqlKeyedColumn(&PolarSleep::sleepScore, "sleep_score", "sleepScore"),
        sqlKeyedColumn(&PolarSleep::totalInterruptionDuration,
                       "total_interruption_duration",
                       "totalInterruptionDuration"),
        sqlKeyedColumn(&PolarSleep::shortInterruptionDuration,
                       "short_interruption_duration",
                       "shortInterruptionDuration"),
        sqlKeyedColumn(&PolarSleep::longInterruptionDuration,
                       "long_interruption_duration",
                       "longInterruptionDuration"),
        // The stored name is spelled "charde"; only the JSON form says "charge".
        column(
            &PolarSleep::sleepCharde, "sleep_charde", "sleepCharde", {.jsonKey = "sleep_charge"}),
        sqlKeyedColumn(&PolarSleep::sleepGoal, "sleep_goal", "sleepGoal"),
        sqlKeyedColumn(&PolarSleep::sleepRating, "sleep_rating", "sleepRating"),
        sqlKeyedColumn(&PolarSleep::sleepCycles, "sleep_cycles", "sleepCycles"),
        sqlKeyedColumn(
            &PolarSleep::groupDurationScore, "group_duration_score", "groupDurationScore"),
        sqlKeyedColumn(
            &PolarSleep::groupSolidityScore, "group_solidity_score", "groupSolidityScore"),
        sqlKeyedColumn(&PolarSleep::groupRegenerationScore,
                       "group_regeneration_score",
                       "groupRegenerationScore"),
        sqlKeyedColumn(&PolarSleep::hypnogram, "hypnogram", "hypnogram"),
        sqlKeyedColumn(&PolarSleep::heartRateAvg, "heart_rate_avg", "heartRateAvg"),
        sqlKeyedColumn(&PolarSleep::heartRateMin, "heart_rate_min", "heartRateMin"),
        sqlKeyedColumn(&PolarSleep::heartRateMax, "heart_rate_max", "heartRateMax"),
        sqlKeyedColumn(&PolarSleep::beatToBeatAvg, "beat_to_beat_avg", "beatToBeatAvg"),
        sqlKeyedColumn(&PolarSleep::beatToBeatMin, "beat_to_beat_min", "beatToBeatMin"),
        sqlKeyedColumn(&PolarSleep::beatToBeatMax, "beat_to_beat_max", "beatToBeatMax"),
        column(&PolarSleep::hrvAvg, "hrv_avg", "hrvAvg", {.jsonKey = "heart_rate_variability_avg"}),
        column(&PolarSleep::hrvMin, "hrv_min", "hrvMin", {.jsonKey = "heart_rate_variability_min"}),
        column(&PolarSleep::hrvMax, "hrv_max", "hrvMax", {.jsonKey = "heart_rate_variability_max"}),
        sqlKeyedColumn(&PolarSleep::breathingRateAvg, "breathing_rate_avg", "breathingRateAvg"),
        sqlKeyedColumn(&PolarSleep::breathingRateMin, "breathing_rate_min", "breathingRateMin"),
        sqlKeyedColumn(&PolarSleep::breathingRateMax, "breathing_rate_max", "breathingRateMax"),
        sqlKeyedColumn(
            &PolarSleep::nightlyRechargeStatus, "nightly_recharge_status", "nightlyRechargeStatus"),
        sqlKeyedColumn(&PolarSleep::ansCharge, "ans_charge", "ansCharge"),
        sqlKeyedColumn(&PolarSleep::ansChargeStatus, "ans_charge_status", "ansChargeStatus"),
    };
    // A second plain insert for the same date fails on this key, so a writer that refreshes a
    // night has to update or replace the row.
    static constexpr Key primaryKey{{"date"}};
};

using PolarSleepsTable = Table<PolarSleeps>;
using PolarSleepsCompanion = Companion<PolarSleeps>;

} // namespace tavrolo::database
