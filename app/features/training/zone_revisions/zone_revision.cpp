/*
 * Gives zone revisions their text names, equality and hash. The toString overloads use the enum
 * value as an index into a name table, while operator== and qHash cover the same fields of a
 * revision and both leave out createdAt. A field added to one of these two has to be weighed for
 * the other, because equal revisions must have equal hashes.
 */
#include "features/training/zone_revisions/zone_revision.h"

#include <QHashFunctions>

#include <array>
#include <string_view>

namespace tavrolo::zone_revisions {

namespace {

// An index outside the table is not an error: ZoneType::Power is index 1 and gives
// "ZoneType.power", while a value of 7 gives "ZoneType.unknown".
template<std::size_t N>
QString enumText(std::string_view typeName, const std::array<std::string_view, N> &names, int index)
{
    const std::string_view name = index >= 0 && static_cast<std::size_t>(index) < N
                                      ? names[static_cast<std::size_t>(index)]
                                      : std::string_view{"unknown"};
    return QLatin1String(typeName.data(), qsizetype(typeName.size())) + u'.'
           + QLatin1String(name.data(), qsizetype(name.size()));
}

// The order must follow the enumerators in the header. A swapped name compiles and gives wrong
// text, and an enumerator added without a name here prints as unknown.
constexpr std::array<std::string_view, 4> sportNames{"running", "cycling", "swimming", "other"};
constexpr std::array<std::string_view, 4> zoneTypeNames{"heartRate", "power", "pace", "cadence"};
constexpr std::array<std::string_view, 4> intensityNames{"low", "moderate", "high", "max"};
constexpr std::array<std::string_view, 3> capacityNames{"hrMax", "ftp", "ftpa"};

// An absent id hashes like an empty one and an absent colour like 0. That costs a collision at
// most, since operator== still tells them apart.
std::size_t hashOf(const ZoneDefinition &zone, std::size_t seed)
{
    return qHashMulti(seed,
                      zone.id.value_or(QString()),
                      zone.zoneIndex,
                      zone.name,
                      static_cast<int>(zone.intensityLevel),
                      zone.lowerBound,
                      zone.upperBound,
                      zone.color.value_or(0u));
}

std::size_t hashOf(const CapacityValue &capacity, std::size_t seed)
{
    return qHashMulti(seed,
                      capacity.id.value_or(QString()),
                      static_cast<int>(capacity.capacityType),
                      capacity.value,
                      capacity.effectiveDate);
}

} // namespace

QString toString(SportType value)
{
    return enumText("SportType", sportNames, static_cast<int>(value));
}

QString toString(ZoneType value)
{
    return enumText("ZoneType", zoneTypeNames, static_cast<int>(value));
}

QString toString(IntensityLevel value)
{
    return enumText("IntensityLevel", intensityNames, static_cast<int>(value));
}

QString toString(CapacityType value)
{
    return enumText("CapacityType", capacityNames, static_cast<int>(value));
}

bool ZoneRevision::operator==(const ZoneRevision &other) const
{
    // The lists compare element by element, so the same zones in another order make a different
    // revision.
    return id == other.id && name == other.name && sport == other.sport
           && zoneType == other.zoneType && startDate == other.startDate && endDate == other.endDate
           && isDefault == other.isDefault && zones == other.zones
           && capacities == other.capacities;
}

std::size_t qHash(const ZoneRevision &revision, std::size_t seed)
{
    // The presence of the end date is hashed separately, which keeps an open revision distinct
    // from one that ends at a default DateTime.
    std::size_t hash = qHashMulti(seed,
                                  revision.id,
                                  revision.name,
                                  static_cast<int>(revision.sport),
                                  static_cast<int>(revision.zoneType),
                                  revision.startDate,
                                  revision.endDate.has_value(),
                                  revision.endDate.value_or(common::DateTime()),
                                  revision.isDefault);
    // Each result seeds the next call, so the order of zones and capacities counts in the hash as
    // it does in equality.
    for (const ZoneDefinition &zone : revision.zones) {
        hash = hashOf(zone, hash);
    }
    for (const CapacityValue &capacity : revision.capacities) {
        hash = hashOf(capacity, hash);
    }
    return hash;
}

} // namespace tavrolo::zone_revisions
