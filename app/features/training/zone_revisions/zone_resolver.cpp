/*
 * Converts the zones and the FTP of a revision into the types the athlete settings use. The three
 * zone methods share one template and differ in the expected zone type, the default colour and the
 * treatment of bounds: power and pace keep their fractions, heart rate is rounded to integers.
 */
#include "features/training/zone_revisions/zone_resolver.h"

#include <cmath>
#include <limits>

namespace tavrolo::zone_revisions {

namespace {

// Colours of zones stored without one (Material orange, blue and red 500).
constexpr std::uint32_t defaultPowerColor = 0xFFFF9800;
constexpr std::uint32_t defaultPaceColor = 0xFF2196F3;
constexpr std::uint32_t defaultHeartRateColor = 0xFFF44336;

// Half away from zero; a value outside the integer range (or NaN) clamps instead of
// overflowing.
std::int64_t roundToInteger(double value)
{
    // Tested first because NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // Slightly below 2^63 (about 9.223e18), so whatever passes both checks fits the cast. In the
    // normal range 249.5 becomes 250 and -2.5 becomes -3.
    constexpr double limit = 9.2e18;
    if (value >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::round(value));
}

template<typename Zone, typename Bound>
std::vector<Zone>
zonesFrom(const ZoneRevision &revision, ZoneType type, std::uint32_t defaultColor, Bound bound)
{
    std::vector<Zone> zones;
    // A revision of another type gives an empty list, not an error, so bounds in bpm cannot end up
    // as pace.
    if (revision.zoneType != type) {
        return zones;
    }
    zones.reserve(revision.zones.size());
    for (const ZoneDefinition &definition : revision.zones) {
        Zone zone;
        zone.name = definition.name;
        zone.lowerBound = bound(definition.lowerBound);
        zone.upperBound = bound(definition.upperBound);
        // Just an absent colour is replaced; a stored 0 stays 0.
        zone.color = definition.color.value_or(defaultColor);
        zones.push_back(std::move(zone));
    }
    return zones;
}

double asIs(double value)
{
    return value;
}

} // namespace

std::int64_t ZoneResolver::ftpFrom(const ZoneRevision &revision, std::int64_t fallbackFtp) const
{
    for (const CapacityValue &capacity : revision.capacities) {
        if (capacity.capacityType == CapacityType::Ftp) {
            return roundToInteger(capacity.value);
        }
    }
    return fallbackFtp;
}

std::vector<training::PowerZone> ZoneResolver::powerZonesFrom(const ZoneRevision &revision) const
{
    return zonesFrom<training::PowerZone>(revision, ZoneType::Power, defaultPowerColor, asIs);
}

std::vector<training::PaceZone> ZoneResolver::paceZonesFrom(const ZoneRevision &revision) const
{
    return zonesFrom<training::PaceZone>(revision, ZoneType::Pace, defaultPaceColor, asIs);
}

std::vector<training::HeartRateZone>
ZoneResolver::heartRateZonesFrom(const ZoneRevision &revision) const
{
    return zonesFrom<training::HeartRateZone>(
        revision, ZoneType::HeartRate, defaultHeartRateColor, roundToInteger);
}

} // namespace tavrolo::zone_revisions
