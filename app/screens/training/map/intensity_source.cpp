/*
 * Gives the display and log texts of the map's two choices. Intensity sources are looked up in one
 * constant table, while the two tile styles are told apart directly.
 */
#include "screens/training/map/intensity_source.h"

namespace tavrolo::training_map {
namespace {

struct IntensitySourceNames
{
    IntensitySource source;
    const char *label;
    const char *caseName;
};

// Rows must stand in the order of the enum, because they are found by index and `source` is not
// checked. A new source needs its row at the matching place.
constexpr std::array<IntensitySourceNames, 7> intensitySourceNames{{
    {IntensitySource::heartRate, "Heart Rate", "heartRate"},
    {IntensitySource::power, "Power", "power"},
    {IntensitySource::speed, "Speed", "speed"},
    {IntensitySource::pace, "Pace", "pace"},
    {IntensitySource::cadence, "Cadence", "cadence"},
    {IntensitySource::altitude, "Altitude", "altitude"},
    {IntensitySource::none, "None", "none"},
}};

const IntensitySourceNames &namesOf(IntensitySource source)
{
    // `at` throws std::out_of_range for a value beyond the table.
    return intensitySourceNames.at(static_cast<std::size_t>(source));
}

} // namespace

QString intensitySourceLabel(IntensitySource source)
{
    return QString::fromLatin1(namesOf(source).label);
}

QString intensitySourceLogName(IntensitySource source)
{
    return QStringLiteral("IntensitySource.") + QString::fromLatin1(namesOf(source).caseName);
}

QString tileStyleLabel(TileStyle style)
{
    return style == TileStyle::dark ? QStringLiteral("Dark") : QStringLiteral("Light");
}

QString tileStyleLogName(TileStyle style)
{
    return style == TileStyle::dark ? QStringLiteral("TileStyle.dark")
                                    : QStringLiteral("TileStyle.light");
}

} // namespace tavrolo::training_map
