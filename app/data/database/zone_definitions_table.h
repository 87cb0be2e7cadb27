#pragma once

#include "data/database/companion.h"
#include "data/database/stored_enums.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

struct ZoneDefinitions;

/// One zone of a zone revision. Bounds are in the unit of the revision's zone type.
struct ZoneDefinitionEntity
{
    using Definition = ZoneDefinitions;

    QString id;
    QString zoneRevisionId;
    /// 1-based; not unique within a revision.
    std::int64_t zoneIndex = 0;
    QString name;
    IntensityLevelEntity intensityLevel{};
    double lowerBound = 0;
    double upperBound = 0;
    /// 32-bit ARGB, alpha in the high byte: an opaque colour is above the signed 32-bit range.
    std::optional<std::int64_t> color;
};

/// The `zone_definitions` table.
struct ZoneDefinitions
{
    using Row = ZoneDefinitionEntity;
    static constexpr const char *tableName = "zone_definitions";
    static constexpr const char *rowClassName = "ZoneDefinitionEntity";
    static constexpr const char *companionClassName = "ZoneDefinitionsCompanion";

    static constexpr auto columns = std::tuple{
        column(&ZoneDefinitionEntity::id, "id", "id"),
        column(&ZoneDefinitionEntity::zoneRevisionId,
               "zone_revision_id",
               "zoneRevisionId",
               {.constraints = "REFERENCES zone_revisions (id)"}),
        column(&ZoneDefinitionEntity::zoneIndex, "zone_index", "zoneIndex"),
        column(&ZoneDefinitionEntity::name, "name", "name"),
        column(&ZoneDefinitionEntity::intensityLevel, "intensity_level", "intensityLevel"),
        column(&ZoneDefinitionEntity::lowerBound, "lower_bound", "lowerBound"),
        column(&ZoneDefinitionEntity::upperBound, "upper_bound", "upperBound"),
        column(&ZoneDefinitionEntity::color, "color", "color"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using ZoneDefinitionsTable = Table<ZoneDefinitions>;
using ZoneDefinitionsCompanion = Companion<ZoneDefinitions>;

} // namespace tavrolo::database
