/*
 * Reads chart numbers out of raw x values and processed JSON rows, and turns stacked values into
 * percentages. Unusable y values become an empty optional, so callers can skip them, while an
 * unusable x becomes 0.
 */
#include "ui_kit/chart_core/chart_row_values.h"

#include "core/widget_spec/tavrolo_variable_keys.h"

#include <cmath>

namespace tavrolo::chart_core {

using widget_spec::XAxisType;

double coerceChartX(const metric_query::Value &value, XAxisType axisType)
{
    if (value.isNumber())
        return value.toDouble();
    if (value.isDateTime() && axisType != XAxisType::Record && axisType != XAxisType::Category)
        return static_cast<double>(value.toDateTime().millisecondsSinceEpoch());
    return 0.0;
}

std::optional<double> extractChartNumericValue(const widget_spec::Json &value)
{
    if (!value.is_number())
        return std::nullopt;
    const auto number = value.get<double>();
    // NaN and infinity are dropped here, so a y value read through this function is always finite.
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<double> extractChartYValue(const widget_spec::Json &row,
                                         const widget_spec::TavroloVariable &variable,
                                         bool preferKey)
{
    if (!row.is_object())
        return std::nullopt;
    const auto found =
        row.find(widget_spec::tavroloVariableSeriesValueKey(variable, preferKey).toStdString());
    return found == row.end() ? std::nullopt : extractChartNumericValue(*found);
}

std::map<double, std::vector<double>>
normalizeStackedValuesTo100(const std::vector<std::vector<std::optional<double>>> &seriesValues,
                            const std::vector<double> &xValues)
{
    std::map<double, std::vector<double>> shares;
    for (std::size_t i = 0; i < xValues.size(); ++i) {
        // NaN equals no key of an ordered map.
        if (std::isnan(xValues[i]))
            continue;
        std::vector<double> values;
        values.reserve(seriesValues.size());
        double total = 0.0;
        for (const auto &series : seriesValues) {
            // A series shorter than the x list counts as 0 from its end on, so each x gets one
            // share per series, in series order.
            const double value = i < series.size() ? series[i].value_or(0.0) : 0.0;
            values.push_back(value);
            total += value;
        }
        // Values 30 and 10 give 75 and 25. Negative values are not clamped: 30 and -10 total 20
        // and give 150 and -50.
        for (double &value : values)
            value = total > 0 ? value / total * 100 : 0.0;
        shares.insert_or_assign(xValues[i], std::move(values));
    }
    return shares;
}

} // namespace tavrolo::chart_core
