/*
 * Describes how one night of sleep is stored in SQLite: a plain row struct, and a definition that
 * ties its members to SQL columns. The two name each other, the row through Definition and the
 * definition through Row, so templates that hold either type can reach the other at compile time.
 * Table is instantiated with the definition, not with the row. Whether a column may be NULL is not
 * written out anywhere: it follows from the member being a std::optional.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/health_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// Declared ahead because the row names its definition, while the definition needs the complete row
// to form member pointers such as &AppleHealthSleep::id.
struct AppleHealthSleeps;

/// One night taken from Apple Health. Durations are whole seconds. The night's series are in
/// the sample store under the provider "apple_health" and `id`; `hypnogramJson` is kept but
/// never interpreted.
struct AppleHealthSleep
{
    using Definition = AppleHealthSleeps;

    QString id;
    common::DateTime bedtimeStart;
    common::DateTime bedtimeEnd;
    /// ISO-8601 date text.
    QString day;
    // Not optional, so the column is NOT NULL. The 0 only initialises a row in memory; the column
    // declares no SQL default. A night of 7 h 30 min is held as 27000.
    std::int64_t totalSleepDuration = 0;
    // An empty optional stands for a stored NULL, which is not the same as 0: a night without a
    // REM figure differs from one with 0 seconds of REM. Test the member before reading it.
    std::optional<std::int64_t> remSleepDuration;
    std::optional<std::int64_t> deepSleepDuration;
    std::optional<std::int64_t> lightSleepDuration;
    std::optional<std::int64_t> awakeDuration;
    std::optional<std::int64_t> unrecognizedSleepDuration;
    std::int64_t timeInBed = 0;
    std::optional<double> sleepEfficiency;
    std::optional<std::int64_t> latency;
    std::optional<double> remSleepPercentage;
    std::optional<double> deepSleepPercentage;
    std::optional<double> lightSleepPercentage;
    std::optional<double> awakePercentage;
    QString sourceDeviceId;
    QString sourceName;
    QString recordingMethod;
    std::optional<QString> hypnogramJson;
    /// A JSON object with further data of the night.
    std::optional<QString> healthDataJson;
    // The column of this member comes from the deviceIdColumn helper, which the Apple Health
    // measurement tables use as well.
    std::optional<std::int64_t> deviceId;
    // Heart rate and HRV summaries are whole numbers and cannot hold a fraction; the breathing
    // rates below are doubles, so 14.5 stays 14.5.
    std::optional<std::int64_t> heartRateAvg;
    std::optional<std::int64_t> heartRateMin;
    std::optional<std::int64_t> heartRateMax;
    std::optional<std::int64_t> hrvAvg;
    std::optional<std::int64_t> hrvMin;
    std::optional<std::int64_t> hrvMax;
    std::optional<double> breathingRateAvg;
    std::optional<double> breathingRateMin;
    std::optional<double> breathingRateMax;
};

/// The `apple_health_sleeps` table. This system only reads it: there is no companion.
struct AppleHealthSleeps
{
    using Row = AppleHealthSleep;
    static constexpr const char *tableName = "apple_health_sleeps";
    static constexpr const char *rowClassName = "AppleHealthSleep";
    static constexpr const char *companionClassName = nullptr;

    // A tuple rather than an array, because each entry's type carries the type of its member.
    // Making a member optional therefore changes the schema from NOT NULL to NULL without any edit
    // here. A member added to the row becomes a column only once it has an entry in this list. The
    // third argument also serves as the JSON key, since no entry written here sets another one.
    static constexpr auto columns = std::tuple{
        column(&AppleHealthSleep::id, "id", "id"),
        column(&AppleHealthSleep::bedtimeStart, "bedtime_start", "bedtimeStart"),
        column(&AppleHealthSleep::bedtimeEnd, "bedtime_end", "bedtimeEnd"),
        column(&AppleHealthSleep::day, "day", "day"),
        column(&AppleHealthSleep::totalSleepDuration, "total_sleep_duration", "totalSleepDuration"),
        column(&AppleHealthSleep::remSleepDuration, "rem_sleep_duration", "remSleepDuration"),
        column(&AppleHealthSleep::deepSleepDuration, "deep_sleep_duration", "deepSleepDuration"),
        column(&AppleHealthSleep::lightSleepDuration, "light_sleep_duration", "lightSleepDuration"),
        column(&AppleHealthSleep::awakeDuration, "awake_duration", "awakeDuration"),
        column(&AppleHealthSleep::unrecognizedSleepDuration,
               "unrecognized_sleep_duration",
               "unrecognizedSleepDuration"),
        column(&AppleHealthSleep::timeInBed, "time_in_bed", "timeInBed"),
        column(&AppleHealthSleep::sleepEfficiency, "sleep_efficiency", "sleepEfficiency"),
        column(&AppleHealthSleep::latency, "latency", "latency"),
        column(&AppleHealthSleep::remSleepPercentage, "rem_sleep_percentage", "remSleepPercentage"),
        column(
            &AppleHealthSleep::deepSleepPercentage, "deep_sleep_percentage", "deepSleepPercentage"),
        column(&AppleHealthSleep::lightSleepPercentage,
               "light_sleep_percentage",
               "lightSleepPercentage"),
        column(&AppleHealthSleep::awakePercentage, "awake_percentage", "awakePercentage"),
        column(&AppleHealthSleep::sourceDeviceId, "source_device_id", "sourceDeviceId"),
        column(&AppleHealthSleep::sourceName, "source_name", "sourceName"),
        column(&AppleHealthSleep::recordingMethod, "recording_method", "recordingMethod"),
        column(&AppleHealthSleep::hypnogramJson, "hypnogram_json", "hypnogramJson"),
        column(&AppleHealthSleep::healthDataJson, "health_data_json", "healthDataJson"),
        deviceIdColumn<AppleHealthSleep>(),
        column(&AppleHealthSleep::heartRateAvg, "heart_rate_avg", "heartRateAvg"),
        column(&AppleHealthSleep::heartRateMin, "heart_rate_min", "heartRateMin"),
        column(&AppleHealthSleep::heartRateMax, "heart_rate_max", "heartRateMax"),
        column(&AppleHealthSleep::hrvAvg, "hrv_avg", "hrvAvg"),
        column(&AppleHealthSleep::hrvMin, "hrv_min", "hrvMin"),
        column(&AppleHealthSleep::hrvMax, "hrv_max", "hrvMax"),
        column(&AppleHealthSleep::breathingRateAvg, "breathing_rate_avg", "breathingRateAvg"),
        column(&AppleHealthSleep::breathingRateMin, "breathing_rate_min", "breathingRateMin"),
        column(&AppleHealthSleep::breathingRateMax, "breathing_rate_max", "breathingRateMax"),
    };
    // Fills the first of the key's six slots; size() stops at the first null slot and gives 1.
    static constexpr Key primaryKey{{"id"}};
};

using AppleHealthSleepsTable = Table<AppleHealthSleeps>;

} // namespace tavrolo::database
