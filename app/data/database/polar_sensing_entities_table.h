/*
 * Maps merged body-sensing records to one wide SQLite table in which different kinds of
 * measurement share the same columns. Apart from the id and the date, every field is optional,
 * because a kind fills just the columns it has values for. The row struct holds the values, and
 * the definition struct lists their SQL names for Table, Companion and the query helpers. A reader
 * therefore has to check a field before using it.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct PolarSensingEntities;

/// The Polar body-temperature, skin-temperature and SpO2 values merged for one date, source
/// device and kind; a column none of the merged records carries stays null.
struct PolarSensingEntity
{
    using Definition = PolarSensingEntities;

    // Built from the date, source device and kind, so changing one of these on a stored row
    // without rebuilding the id leaves a key that describes another record.
    QString id;
    common::DateTime date;
    // Text rather than the integer device id of the activity and cardio-load rows, so this table
    // declares the column itself instead of using their shared helper.
    std::optional<QString> sourceDeviceId;
    std::optional<QString> measurementType;
    std::optional<QString> sensorLocation;
    std::optional<common::DateTime> startTime;
    std::optional<common::DateTime> endTime;
    std::optional<common::DateTime> modifiedTime;
    std::optional<double> temperatureCelsius;
    // A bare count of milliseconds, not an instant like the three times above, so it cannot be
    // compared with them directly.
    std::optional<std::int64_t> recordingTimeDeltaMilliseconds;
    std::optional<double> sleepTimeSkinTemperatureCelsius;
    // A number in degrees, while the two SpO2 deviations below are text and cannot be ordered by
    // size in SQL.
    std::optional<double> deviationFromBaselineCelsius;
    std::optional<QString> testStatus;
    // Whole percent: a reading of 97.6 has to be rounded or cut before it fits.
    std::optional<std::int64_t> bloodOxygenPercent;
    std::optional<QString> spo2Class;
    std::optional<QString> spo2ValueDeviationFromBaseline;
    std::optional<std::int64_t> spo2QualityAveragePercent;
    std::optional<std::int64_t> averageHeartRateBpm;
    std::optional<std::int64_t> heartRateVariabilityMs;
    std::optional<QString> spo2HrvDeviationFromBaseline;
    std::optional<std::int64_t> altitudeMeters;
};

/// The `polar_sensing_entities` table, keyed by the writer's composite id (date, source device
/// and kind), so one date may hold several rows. `source_device_id` is plain text, not a link.
struct PolarSensingEntities
{
    using Row = PolarSensingEntity;
    static constexpr const char *tableName = "polar_sensing_entities";
    static constexpr const char *rowClassName = "PolarSensingEntity";
    static constexpr const char *companionClassName = "PolarSensingEntitiesCompanion";

    // Comparisons pass over null columns, as SQL yields null for them:
    // notEquals(&PolarSensingEntity::bloodOxygenPercent, 95) matches a row with 93 but not a row
    // without a value. Use isNull or isNotNull to ask about missing values.
    static constexpr auto columns = std::tuple{
        column(&PolarSensingEntity::id, "id", "id"),
        column(&PolarSensingEntity::date, "date", "date"),
        column(&PolarSensingEntity::sourceDeviceId, "source_device_id", "sourceDeviceId"),
        column(&PolarSensingEntity::measurementType, "measurement_type", "measurementType"),
        column(&PolarSensingEntity::sensorLocation, "sensor_location", "sensorLocation"),
        column(&PolarSensingEntity::startTime, "start_time", "startTime"),
        column(&PolarSensingEntity::endTime, "end_time", "endTime"),
        column(&PolarSensingEntity::modifiedTime, "modified_time", "modifiedTime"),
        column(
            &PolarSensingEntity::temperatureCelsius, "temperature_celsius", "temperatureCelsius"),
        column(&PolarSensingEntity::recordingTimeDeltaMilliseconds,
               "recording_time_delta_milliseconds",
               "recordingTimeDeltaMilliseconds"),
        column(&PolarSensingEntity::sleepTimeSkinTemperatureCelsius,
               "sleep_time_skin_temperature_celsius",
               "sleepTimeSkinTemperatureCelsius"),
        column(&PolarSensingEntity::deviationFromBaselineCelsius,
               "deviation_from_baseline_celsius",
               "deviationFromBaselineCelsius"),
        column(&PolarSensingEntity::testStatus, "test_status", "testStatus"),
        column(
            &PolarSensingEntity::bloodOxygenPercent, "blood_oxygen_percent", "bloodOxygenPercent"),
        column(&PolarSensingEntity::spo2Class, "spo2_class", "spo2Class"),
        column(&PolarSensingEntity::spo2ValueDeviationFromBaseline,
               "spo2_value_deviation_from_baseline",
               "spo2ValueDeviationFromBaseline"),
        column(&PolarSensingEntity::spo2QualityAveragePercent,
               "spo2_quality_average_percent",
               "spo2QualityAveragePercent"),
        column(&PolarSensingEntity::averageHeartRateBpm,
               "average_heart_rate_bpm",
               "averageHeartRateBpm"),
        column(&PolarSensingEntity::heartRateVariabilityMs,
               "heart_rate_variability_ms",
               "heartRateVariabilityMs"),
        column(&PolarSensingEntity::spo2HrvDeviationFromBaseline,
               "spo2_hrv_deviation_from_baseline",
               "spo2HrvDeviationFromBaseline"),
        column(&PolarSensingEntity::altitudeMeters, "altitude_meters", "altitudeMeters"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using PolarSensingEntitiesTable = Table<PolarSensingEntities>;
using PolarSensingEntitiesCompanion = Companion<PolarSensingEntities>;

} // namespace tavrolo::database
