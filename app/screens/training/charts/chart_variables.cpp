/*
 * Ties each chart variable to its key, display name and threshold limits in one table, and turns
 * values into text for tooltips, axis labels and threshold errors. The functions that take a key
 * find its row through rowOf, and each has its own answer for an unknown key. Number texts built
 * here rely on fixedDecimals for values that are not finite, which must not reach an integer
 * conversion.
 */
#include "screens/training/charts/chart_variables.h"

#include "screens/training/charts/session_chart_texts.h"

#include <cmath>

namespace tavrolo::training_charts {

namespace {

struct VariableRow
{
    ChartVariable variable;
    const char16_t *key;
    const char16_t *displayName;
    // Inclusive limits in the charted unit, so km/h for speed. Without limits a threshold is
    // refused only when it is negative.
    std::optional<std::pair<double, double>> valueRange;
};

// The rows must stand in enum order: chartVariableKey indexes the table by the enum value, while
// rowOf searches it by key.
const std::array<VariableRow, chartVariableCount> variableRows{{
    {ChartVariable::Hr, u"hr", u"Heart Rate", std::pair{0.0, 300.0}},
    {ChartVariable::Speed, u"speed", u"Speed", std::pair{0.0, 360.0}},
    {ChartVariable::Pace, u"pace", u"Pace", std::pair{0.0, 1200.0}},
    {ChartVariable::Power, u"power", u"Power", std::pair{0.0, 5000.0}},
    {ChartVariable::Cadence, u"cadence", u"Cadence", std::pair{0.0, 250.0}},
    {ChartVariable::Distance, u"distance", u"Distance", std::nullopt},
    {ChartVariable::Altitude, u"altitude", u"Altitude", std::pair{-500.0, 10000.0}},
}};

// The match is exact and case-sensitive, so "HR" finds nothing. The pointer refers to the static
// table and does not expire.
const VariableRow *rowOf(QStringView key)
{
    for (const VariableRow &row : variableRows) {
        if (key == QStringView(row.key)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

QString chartVariableKey(ChartVariable variable)
{
    return QString::fromUtf16(variableRows[static_cast<std::size_t>(variable)].key);
}

std::optional<ChartVariable> chartVariableFromKey(QStringView key)
{
    const VariableRow *row = rowOf(key);
    return row ? std::optional(row->variable) : std::nullopt;
}

QString formatVariableName(QStringView key)
{
    if (const VariableRow *row = rowOf(key)) {
        return QString::fromUtf16(row->displayName);
    }
    if (key.isEmpty()) {
        return {};
    }
    return key.left(1).toString().toUpper() + key.mid(1).toString();
}

std::optional<std::pair<double, double>> getValueRange(QStringView key)
{
    // An empty result means either an unknown key or a variable without limits; callers cannot
    // tell the two apart.
    const VariableRow *row = rowOf(key);
    return row ? row->valueRange : std::nullopt;
}

std::optional<QString> validateThresholdValue(const QString &text, QStringView key)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("Please enter a value");
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // A threshold that is not finite would pass every range check and draw nowhere.
    if (!ok || !std::isfinite(value)) {
        return QStringLiteral("Please enter a valid number");
    }
    const auto range = getValueRange(key);
    if (!range) {
        return value < 0 ? std::optional(QStringLiteral("Value cannot be negative")) : std::nullopt;
    }
    // The limits themselves pass: for "hr", 300 is accepted and 300.5 gives "Value must be between
    // 0.0 and 300.0".
    if (value < range->first || value > range->second) {
        return QStringLiteral("Value must be between %1 and %2")
            .arg(fixedDecimals(range->first, 1), fixedDecimals(range->second, 1));
    }
    return std::nullopt;
}

QString formatTooltipValue(QStringView key, double value)
{
    const auto variable = chartVariableFromKey(key);
    if (!variable) {
        return fixedDecimals(value, 1);
    }
    switch (*variable) {
    case ChartVariable::Hr:
        return roundedInteger(value) + QStringLiteral(" bpm");
    case ChartVariable::Speed:
        return fixedDecimals(value, 1) + QStringLiteral(" km/h");
    case ChartVariable::Pace:
        return formatPace(value) + QStringLiteral("/km");
    case ChartVariable::Power:
        return roundedInteger(value) + QStringLiteral(" W");
    case ChartVariable::Cadence:
        return roundedInteger(value) + QStringLiteral(" rpm");
    case ChartVariable::Distance:
        // The value arrives in metres: 12340 reads "12.34 km".
        return fixedDecimals(value / 1000, 2) + QStringLiteral(" km");
    case ChartVariable::Altitude:
        return roundedInteger(value) + QStringLiteral(" m");
    }
    return fixedDecimals(value, 1);
}

QString formatYLabel(double value)
{
    // Infinity equals its own truncation, so without the finite test it would reach the cast to
    // qint64, which is undefined for it.
    if (std::isfinite(value) && value == std::trunc(value)) {
        return QString::number(static_cast<qint64>(value));
    }
    return fixedDecimals(value, 1);
}

QString fixedDecimals(double value, int decimals)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    return QString::number(value, 'f', decimals);
}

QString roundedInteger(double value)
{
    if (!std::isfinite(value)) {
        return fixedDecimals(value, 0);
    }
    // The integer conversion also drops the sign of a rounded zero: -0.4 prints "0", not "-0".
    return QString::number(static_cast<qint64>(std::round(value)));
}

} // namespace tavrolo::training_charts
