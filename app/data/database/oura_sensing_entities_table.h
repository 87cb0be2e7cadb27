#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <optional>

namespace tavrolo::database {

struct OuraSensingEntities;

/// A day's Oura bio-sensing values.
struct OuraSensingEntity
{
    using Definition = OuraSensingEntities;

    common::DateTime date;
    std::optional<common::DateTime> timestamp;
    std::optional<double> cardiovascularAge;
    std::optional<double> vo2Max;
    std::optional<double> spo2Percentage;
    std::optional<double> breathingDisturbanceIndex;
};

/// The `oura_sensing_entities` table. Its key `timestamp` is declared INTEGER and is the whole
/// primary key, so SQLite makes it the row id: it never holds NULL, and an insert without it
/// gets the next free row number (read back as that many seconds after the epoch).
struct OuraSensingEntities
{
    using Row = OuraSensingEntity;
    static constexpr const char *tableName = "oura_sensing_entities";
    static constexpr const char *rowClassName = "OuraSensingEntity";
    static constexpr const char *companionClassName = "OuraSensingEntitiesCompanion";

    static constexpr auto columns = std::tuple{
        column(&OuraSensingEntity::date, "date", "date"),
        column(&OuraSensingEntity::timestamp, "timestamp", "timestamp"),
        column(&OuraSensingEntity::cardiovascularAge, "cardiovascular_age", "cardiovascularAge"),
        column(&OuraSensingEntity::vo2Max, "vo2_max", "vo2Max"),
        column(&OuraSensingEntity::spo2Percentage, "spo2_percentage", "spo2Percentage"),
        column(&OuraSensingEntity::breathingDisturbanceIndex,
               "breathing_disturbance_index",
               "breathingDisturbanceIndex"),
    };
    static constexpr Key primaryKey{{"timestamp"}};
};

using OuraSensingEntitiesTable = Table<OuraSensingEntities>;
using OuraSensingEntitiesCompanion = Companion<OuraSensingEntities>;

} // namespace tavrolo::database
