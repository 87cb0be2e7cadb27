#include "features/settings/athlete_settings.h"

namespace tavrolo::settings {

namespace {

struct PaceBounds
{
    double lower;
    double upper;
};

// Decimal minutes; per kilometre each zone runs from the larger to the smaller number.
constexpr PaceBounds metricPaceBounds[] = {
    {7.47, 6.07}, {6.08, 5.02}, {5.03, 4.17}, {4.18, 3.44}, {3.45, 0.1}};
constexpr PaceBounds imperialPaceBounds[] = {
    {11.25, 12.83}, {9.67, 11.25}, {8.83, 9.67}, {8.0, 8.83}, {6.42, 8.0}};

struct NamedPowerBounds
{
    const char *name;
    double lower;
    double upper;
};

constexpr NamedPowerBounds powerBounds[] = {
    {"Z1 Active Recovery", 0, 55},
    {"Z2 Endurance", 56, 75},
    {"Z3 Tempo", 76, 90},
    {"Z4 Threshold", 91, 105},
    {"Z5 VO2 Max", 106, 120},
    {"Z6 Anaerobic", 121, 150},
    {"Z7 Neuromuscular", 151, 200},
    {"SS Sweet Spot", 84, 97},
};

QString zoneName(std::size_t index)
{
    return QStringLiteral("Zone %1").arg(index + 1);
}

} // namespace

std::vector<HeartRateZone> defaultHeartRateZones()
{
    return {{zoneName(0), 0, 117},
            {zoneName(1), 118, 135},
            {zoneName(2), 136, 153},
            {zoneName(3), 154, 171},
            {zoneName(4), 172, 180}};
}

std::vector<PaceZone> defaultPaceZones(SpeedUnit unit)
{
    const auto &bounds = unit == SpeedUnit::miles ? imperialPaceBounds : metricPaceBounds;
    std::vector<PaceZone> zones;
    for (std::size_t i = 0; i < std::size(bounds); ++i)
        zones.push_back({zoneName(i), bounds[i].lower, bounds[i].upper});
    return zones;
}

std::vector<PowerZone> defaultPowerZones()
{
    std::vector<PowerZone> zones;
    for (const NamedPowerBounds &zone : powerBounds)
        zones.push_back({QString::fromLatin1(zone.name), zone.lower, zone.upper});
    return zones;
}

} // namespace tavrolo::settings
