/*
 * Translates between the zone revision model and its database rows, in both directions. Enum
 * values go through pair tables that entityOf searches on the way to storage and modelOf on the
 * way back; a value absent from its table throws instead of turning into another one. Loading
 * converts the parent, zone and capacity rows separately and leaves it to the caller to join them.
 * Saving splits one revision into a parent companion and two lists of child companions that carry
 * the parent's id.
 */
#include "features/training/zone_revisions/internal/revision_rows.h"

#include "common/uuid.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace tavrolo::zone_revisions::internal {

namespace {

using database::CapacityTypeEntity;
using database::IntensityLevelEntity;
using database::SportTypeEntity;
using database::ZoneTypeEntity;

// The stored enums and the model's share their order, but each value is mapped by name so a
// reordering of either side cannot silently change what is stored.
constexpr std::array<std::pair<SportType, SportTypeEntity>, 4> sports{{
    {SportType::Running, SportTypeEntity::Running},
    {SportType::Cycling, SportTypeEntity::Cycling},
    {SportType::Swimming, SportTypeEntity::Swimming},
    {SportType::Other, SportTypeEntity::Other},
}};

// A new enumerator needs a pair here as well: without one the code still compiles, and the first
// conversion of that value throws.
constexpr std::array<std::pair<ZoneType, ZoneTypeEntity>, 4> zoneTypes{{
    {ZoneType::HeartRate, ZoneTypeEntity::HeartRate},
    {ZoneType::Power, ZoneTypeEntity::Power},
    {ZoneType::Pace, ZoneTypeEntity::Pace},
    {ZoneType::Cadence, ZoneTypeEntity::Cadence},
}};

constexpr std::array<std::pair<IntensityLevel, IntensityLevelEntity>, 4> intensities{{
    {IntensityLevel::Low, IntensityLevelEntity::Low},
    {IntensityLevel::Moderate, IntensityLevelEntity::Moderate},
    {IntensityLevel::High, IntensityLevelEntity::High},
    {IntensityLevel::Max, IntensityLevelEntity::Max},
}};

constexpr std::array<std::pair<CapacityType, CapacityTypeEntity>, 3> capacityTypes{{
    {CapacityType::HrMax, CapacityTypeEntity::HrMax},
    {CapacityType::Ftp, CapacityTypeEntity::Ftp},
    {CapacityType::Ftpa, CapacityTypeEntity::Ftpa},
}};

// Linear search from the model side, where the first match wins. ZoneType::Pace passes the first
// two pairs of zoneTypes, matches the third and gives ZoneTypeEntity::Pace.
template<typename Model, typename Entity, std::size_t N>
Entity entityOf(const std::array<std::pair<Model, Entity>, N> &pairs, Model value)
{
    for (const auto &[model, entity] : pairs) {
        if (model == value) {
            return entity;
        }
    }
    throw std::invalid_argument("zone revision enum value without a stored value");
}

// Reads the same tables from the stored side, so one pair serves both directions. The exception
// leaves fromRow too, so a single unknown stored value fails the whole conversion.
template<typename Model, typename Entity, std::size_t N>
Model modelOf(const std::array<std::pair<Model, Entity>, N> &pairs, Entity value)
{
    for (const auto &[model, entity] : pairs) {
        if (entity == value) {
            return model;
        }
    }
    throw std::invalid_argument("stored zone revision enum value without a model value");
}

} // namespace

// Declared in the header because the repository's queries filter on stored enum values as well.
SportTypeEntity toEntity(SportType value)
{
    return entityOf(sports, value);
}

ZoneTypeEntity toEntity(ZoneType value)
{
    return entityOf(zoneTypes, value);
}

ZoneRevision fromRow(const database::ZoneRevisionEntity &row)
{
    ZoneRevision revision;
    revision.id = row.id;
    revision.name = row.name;
    revision.sport = modelOf(sports, row.sport);
    revision.zoneType = modelOf(zoneTypes, row.zoneType);
    revision.startDate = row.startDate;
    revision.endDate = row.endDate;
    revision.isDefault = row.isDefault;
    revision.createdAt = row.createdAt;
    return revision;
}

ZoneDefinition fromRow(const database::ZoneDefinitionEntity &row)
{
    ZoneDefinition zone;
    zone.id = row.id;
    zone.zoneIndex = static_cast<int>(row.zoneIndex);
    zone.name = row.name;
    zone.intensityLevel = modelOf(intensities, row.intensityLevel);
    zone.lowerBound = row.lowerBound;
    zone.upperBound = row.upperBound;
    // A row without a colour leaves the model's colour absent, and ZoneResolver picks the default
    // for the zone type later.
    if (row.color) {
        // The low 32 bits are the colour, whatever else a foreign writer left above them.
        zone.color = static_cast<std::uint32_t>(*row.color & 0xFFFFFFFF);
    }
    return zone;
}

CapacityValue fromRow(const database::CapacityRevisionEntity &row)
{
    return {.id = row.id,
            .capacityType = modelOf(capacityTypes, row.capacityType),
            .value = row.value,
            .effectiveDate = row.effectiveDate};
}

database::ZoneRevisionsCompanion revisionCompanion(const ZoneRevision &revision)
{
    database::ZoneRevisionEntity row;
    row.id = revision.id;
    row.name = revision.name;
    row.sport = toEntity(revision.sport);
    row.zoneType = toEntity(revision.zoneType);
    row.startDate = revision.startDate;
    row.endDate = revision.endDate;
    row.createdAt = revision.createdAt;
    row.isDefault = revision.isDefault;
    return database::ZoneRevisionsCompanion::wholeRow(row);
}

// The rows keep the order of revision.zones. Reading relies on it, because the repository returns
// zones of equal index in the order they were written.
std::vector<database::ZoneDefinitionsCompanion> zoneCompanions(const ZoneRevision &revision)
{
    std::vector<database::ZoneDefinitionsCompanion> rows;
    rows.reserve(revision.zones.size());
    for (const ZoneDefinition &zone : revision.zones) {
        database::ZoneDefinitionEntity row;
        // A generated id goes into the row alone. The revision is const and its zone stays without
        // an id, so converting it twice gives two different ids.
        row.id = zone.id ? *zone.id : common::generateUuidV4();
        // ZoneDefinition does not know its parent; this column is what a load by revision id
        // filters on.
        row.zoneRevisionId = revision.id;
        row.zoneIndex = zone.zoneIndex;
        row.name = zone.name;
        row.intensityLevel = entityOf(intensities, zone.intensityLevel);
        row.lowerBound = zone.lowerBound;
        row.upperBound = zone.upperBound;
        if (zone.color) {
            // Widening the unsigned value keeps it non-negative: 0xFFFF9800 is stored as
            // 4294940672, and the mask in fromRow gives back the same 32 bits.
            row.color = static_cast<std::int64_t>(*zone.color);
        }
        rows.push_back(database::ZoneDefinitionsCompanion::wholeRow(row));
    }
    return rows;
}

std::vector<database::CapacityRevisionsCompanion> capacityCompanions(const ZoneRevision &revision)
{
    std::vector<database::CapacityRevisionsCompanion> rows;
    rows.reserve(revision.capacities.size());
    for (const CapacityValue &capacity : revision.capacities) {
        database::CapacityRevisionEntity row;
        row.id = capacity.id ? *capacity.id : common::generateUuidV4();
        row.zoneRevisionId = revision.id;
        row.capacityType = entityOf(capacityTypes, capacity.capacityType);
        row.value = capacity.value;
        row.effectiveDate = capacity.effectiveDate;
        rows.push_back(database::CapacityRevisionsCompanion::wholeRow(row));
    }
    return rows;
}

} // namespace tavrolo::zone_revisions::internal
