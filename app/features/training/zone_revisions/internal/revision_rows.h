#pragma once

#include "data/database/capacity_revisions_table.h"
#include "data/database/zone_definitions_table.h"
#include "data/database/zone_revisions_table.h"
#include "features/training/zone_revisions/zone_revision.h"

#include <vector>

namespace tavrolo::zone_revisions::internal {

[[nodiscard]] database::SportTypeEntity toEntity(SportType value);
[[nodiscard]] database::ZoneTypeEntity toEntity(ZoneType value);

/// The revision's fields, without zones and capacities.
[[nodiscard]] ZoneRevision fromRow(const database::ZoneRevisionEntity &row);
[[nodiscard]] ZoneDefinition fromRow(const database::ZoneDefinitionEntity &row);
[[nodiscard]] CapacityValue fromRow(const database::CapacityRevisionEntity &row);

/// Every column present, so an update also clears a removed end date.
[[nodiscard]] database::ZoneRevisionsCompanion revisionCompanion(const ZoneRevision &revision);
/// Child rows; those without an id get a new random UUID.
[[nodiscard]] std::vector<database::ZoneDefinitionsCompanion>
zoneCompanions(const ZoneRevision &revision);
[[nodiscard]] std::vector<database::CapacityRevisionsCompanion>
capacityCompanions(const ZoneRevision &revision);

} // namespace tavrolo::zone_revisions::internal
