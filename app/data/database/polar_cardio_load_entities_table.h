/*
 * Maps one day's cardio load to a SQLite table through a row struct and a definition struct that
 * refer to each other. Table and Companion take the definition and learn the names, members and
 * key from it. The load figures are required numbers, and only the device reference is optional.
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

struct PolarCardioLoadEntities;

/// The Polar cardio load of one day with the service's status text and load-level scale.
struct PolarCardioLoadEntity
{
    using Definition = PolarCardioLoadEntities;

    // A text key gets no value from SQLite, unlike an INTEGER row id, so an insert has to bring
    // one.
    QString id;
    common::DateTime date;
    QString cardioLoadStatus;
    // Not optional: a row holding 0 cannot tell a load of zero from one that was not set. The same
    // goes for the numbers down to the highest level.
    double cardioLoad = 0;
    double strain = 0;
    double tolerance = 0;
    double cardioLoadRatio = 0;
    double veryLowLevel = 0;
    double lowLevel = 0;
    double mediumLevel = 0;
    double highLevel = 0;
    double veryHighLevel = 0;
    std::optional<std::int64_t> deviceId;
};

/// The `polar_cardio_load_entities` table; the writer derives `id` from the day, so a day
/// holds at most one row.
struct PolarCardioLoadEntities
{
    using Row = PolarCardioLoadEntity;
    static constexpr const char *tableName = "polar_cardio_load_entities";
    static constexpr const char *rowClassName = "PolarCardioLoadEntity";
    static constexpr const char *companionClassName = "PolarCardioLoadEntitiesCompanion";

    // An entry pairs a member pointer with its SQL name, so equals(&PolarCardioLoadEntity::strain,
    // 80) becomes "polar_cardio_load_entities"."strain" = ? with 80 bound as the parameter.
    static constexpr auto columns = std::tuple{
        column(&PolarCardioLoadEntity::id, "id", "id"),
        column(&PolarCardioLoadEntity::date, "date", "date"),
        column(&PolarCardioLoadEntity::cardioLoadStatus, "cardio_load_status", "cardioLoadStatus"),
        column(&PolarCardioLoadEntity::cardioLoad, "cardio_load", "cardioLoad"),
        column(&PolarCardioLoadEntity::strain, "strain", "strain"),
        column(&PolarCardioLoadEntity::tolerance, "tolerance", "tolerance"),
        column(&PolarCardioLoadEntity::cardioLoadRatio, "cardio_load_ratio", "cardioLoadRatio"),
        column(&PolarCardioLoadEntity::veryLowLevel, "very_low_level", "veryLowLevel"),
        column(&PolarCardioLoadEntity::lowLevel, "low_level", "lowLevel"),
        column(&PolarCardioLoadEntity::mediumLevel, "medium_level", "mediumLevel"),
        column(&PolarCardioLoadEntity::highLevel, "high_level", "highLevel"),
        column(&PolarCardioLoadEntity::veryHighLevel, "very_high_level", "veryHighLevel"),
        deviceIdColumn<PolarCardioLoadEntity>(),
    };
    static constexpr Key primaryKey{{"id"}};
};

using PolarCardioLoadEntitiesTable = Table<PolarCardioLoadEntities>;
using PolarCardioLoadEntitiesCompanion = Companion<PolarCardioLoadEntities>;

} // namespace tavrolo::database
