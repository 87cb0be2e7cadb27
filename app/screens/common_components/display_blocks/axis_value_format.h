#pragma once

#include <QString>

namespace tavrolo::display_blocks {

/// The key a metric variable's axis text is chosen by: the third part of a three-part name, and
/// of a four-part name ending in ".average", ".sum", ".max" or ".min" or a five-part name ending
/// in ".average"; any other name whole.
[[nodiscard]] QString axisValueLookupKey(const QString &variable);

/// The short text of a value beside a chart's value axis, chosen by the variable's name:
/// distances, sleep and zone durations, times of day, hours and minutes, speeds in km/h, else a
/// plain number with 2 decimals (4 below 0.1). Never fails: a value a form cannot take comes
/// back in its shortest round-trip text ("1234.0", "NaN", "Infinity").
[[nodiscard]] QString formatAxisValueForVariable(const QString &variable, double value);

} // namespace tavrolo::display_blocks
