#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace tavrolo::training_charts {

/// The seven chart variables of a session's samples, in their canonical order.
enum class ChartVariable { Hr, Speed, Pace, Power, Cadence, Distance, Altitude };

inline constexpr std::size_t chartVariableCount = 7;

inline constexpr std::array<ChartVariable, chartVariableCount> chartVariables{
    ChartVariable::Hr,
    ChartVariable::Speed,
    ChartVariable::Pace,
    ChartVariable::Power,
    ChartVariable::Cadence,
    ChartVariable::Distance,
    ChartVariable::Altitude,
};

/// "hr", "speed", "pace", "power", "cadence", "distance", "altitude".
[[nodiscard]] QString chartVariableKey(ChartVariable variable);
[[nodiscard]] std::optional<ChartVariable> chartVariableFromKey(QStringView key);

/// "Heart Rate" for "hr"; any other key with its first character upper-cased.
[[nodiscard]] QString formatVariableName(QStringView key);
/// The values a threshold of the variable may take; none for distance and unknown keys.
[[nodiscard]] std::optional<std::pair<double, double>> getValueRange(QStringView key);
/// The error text for a threshold typed for the variable, none when it is acceptable.
[[nodiscard]] std::optional<QString> validateThresholdValue(const QString &text, QStringView key);

/// The value as the charts' tooltips show it: "152 bpm", "5:30/km", "36.0 km/h", ...
[[nodiscard]] QString formatTooltipValue(QStringView key, double value);
/// A y axis label: "150" for a whole number, else one decimal ("4.5").
[[nodiscard]] QString formatYLabel(double value);

/// The value in fixed-point notation with exactly the decimals; "NaN", "Infinity" and
/// "-Infinity" for values that are not finite.
[[nodiscard]] QString fixedDecimals(double value, int decimals);
/// Rounded half away from zero and printed as an integer.
[[nodiscard]] QString roundedInteger(double value);

} // namespace tavrolo::training_charts
