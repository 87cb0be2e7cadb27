#pragma once

#include "core/widget_spec/brightness.h"

#include <QColor>
#include <QString>
#include <QStringView>

namespace tavrolo::content_widgets {

/// Hours rounded to whole minutes: "45 min", "2 h", "1 h 30 min".
[[nodiscard]] QString formatPlannedHours(double hours);

/// Below 1000 m whole metres ("800 m"); below 10 km one decimal ("5.5 km"); else whole
/// kilometres ("12 km"). The choice is made on the unrounded value.
[[nodiscard]] QString formatPlannedDistance(double metres);

/// The length of a step in its unit: seconds as "M:SS" or "H:MM:SS", metres as a planned
/// distance, anything else as the whole value and the unit ("10 repetition").
[[nodiscard]] QString formatStepLength(QStringView unit, double value);

/// The colour of an intensity class (compared in lower case) in a theme of the brightness.
[[nodiscard]] QColor intensityClassColor(QStringView intensityClass,
                                         widget_spec::Brightness brightness);

} // namespace tavrolo::content_widgets
