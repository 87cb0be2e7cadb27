#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/health_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct GarminStressEntities;

/// One Garmin daily stress summary. Unlike the sleep and activity series, its two series stay
/// in the row as JSON text (an object keyed by time offsets), "null" when Garmin sent none.
struct GarminStressEntity
{
    using Definition = GarminStressEntities;

    QString id;
    common::DateTime date;
    common::DateTime startTime;
    std::int64_t startTimeOffsetInSeconds = 0;
    QString timeOffsetStressLevelValues;
    QString timeOffsetBodyBatteryValues;
    std::optional<std::int64_t> deviceId;
};

/// The `garmin_stress_entities` table, keyed by Garmin's summary id.
struct GarminStressEntities
{
    using Row = GarminStressEntity;
    static constexpr const char *tableName = "garmin_stress_entities";
    static constexpr const char *rowClassName = "GarminStressEntity";
    static constexpr const char *companionClassName = "GarminStressEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&GarminStressEntity::id, "id", "id"),
        column(&GarminStressEntity::date, "date", "date"),
        column(&GarminStressEntity::startTime, "start_time", "startTime"),
        column(&GarminStressEntity::startTimeOffsetInSeconds,
               "start_time_offset_in_seconds",
               "startTimeOffsetInSeconds"),
        column(&GarminStressEntity::timeOffsetStressLevelValues,
               "time_offset_stress_level_values",
               "timeOffsetStressLevelValues"),
        column(&GarminStressEntity::timeOffsetBodyBatteryValues,
               "time_offset_body_battery_values",
               "timeOffsetBodyBatteryValues"),
        deviceIdColumn<GarminStressEntity>(),
    };
    static constexpr Key primaryKey{{"id"}};
};

using GarminStressEntitiesTable = Table<GarminStressEntities>;
using GarminStressEntitiesCompanion = Companion<GarminStressEntities>;

} // namespace tavrolo::database
