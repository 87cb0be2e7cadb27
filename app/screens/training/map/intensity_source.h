#pragma once

#include <QString>

#include <array>

namespace tavrolo::training_map {

/// The sample series that colours a session's track; the order is the index.
enum class IntensitySource { heartRate, power, speed, pace, cadence, altitude, none };

inline constexpr std::array<IntensitySource, 7> allIntensitySources{
    IntensitySource::heartRate,
    IntensitySource::power,
    IntensitySource::speed,
    IntensitySource::pace,
    IntensitySource::cadence,
    IntensitySource::altitude,
    IntensitySource::none,
};

/// "Heart Rate", "Power", ... "None": the selector's text.
QString intensitySourceLabel(IntensitySource source);
/// "IntensitySource.heartRate", for logs.
QString intensitySourceLogName(IntensitySource source);

/// The tile look of the session maps; the order is the index.
enum class TileStyle { dark, light };

inline constexpr std::array<TileStyle, 2> allTileStyles{TileStyle::dark, TileStyle::light};

/// "Dark" or "Light".
QString tileStyleLabel(TileStyle style);
/// "TileStyle.dark", for logs.
QString tileStyleLogName(TileStyle style);

} // namespace tavrolo::training_map
