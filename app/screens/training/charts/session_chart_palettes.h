#pragma once

#include "core/widget_spec/argb_color.h"

#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

// The colours every session chart and the session maps share.
namespace tavrolo::training_charts {

using widget_spec::ArgbColor;

/// The fixed colour of a chart variable key; a neutral grey for other keys.
[[nodiscard]] ArgbColor variableColor(QStringView key);

/// The colour of heart-rate zone `zoneNumber` (position in the athlete's list + 1) on the
/// session charts; grey from the sixth zone on.
[[nodiscard]] ArgbColor hrZoneBandColor(int zoneNumber);
/// The colour of pace zone `zoneNumber`; grey from the sixth zone on.
[[nodiscard]] ArgbColor paceZoneBandColor(int zoneNumber);

/// The optimal heart-rate band.
inline constexpr ArgbColor optimalHrZoneColor{0xFF22C55EU};

/// The toolkit's eighteen primary material colours: red, pink, purple, deep purple, indigo,
/// blue, light blue, cyan, teal, green, light green, lime, yellow, amber, orange, deep orange,
/// brown and blue grey.
[[nodiscard]] std::span<const ArgbColor> materialPrimaryColors();

/// The eight lap colours of graphs shown outside the session details: blue, green, orange,
/// purple, red, yellow, teal and pink.
[[nodiscard]] std::vector<ArgbColor> eightLapColors();

/// One colour per lap: lap i gets material colour i modulo 18.
[[nodiscard]] std::vector<ArgbColor> sessionLapColors(std::size_t lapCount);

/// The marker colour of lap `lapIndex`: entry lapIndex modulo the list's length; none for an
/// empty list.
[[nodiscard]] std::optional<ArgbColor> lapMarkerColor(std::span<const ArgbColor> lapColors,
                                                      std::size_t lapIndex);

/// The colour with its alpha channel replaced by `alpha` (0 to 1), not multiplied.
[[nodiscard]] ArgbColor withAlpha(ArgbColor color, double alpha);

} // namespace tavrolo::training_charts
