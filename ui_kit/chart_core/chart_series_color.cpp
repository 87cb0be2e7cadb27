/*
 * Chooses the colour and the display name that the series builders give a series.
 */
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/chart_series_builders.h"

#include <exception>

namespace tavrolo::chart_core {
namespace {

constexpr ArgbColor fallbackSeriesBlue{0xFF2196F3U};

ArgbColor adaptedSeriesColor(ArgbColor color, const ChartSeriesBuildContext &context)
{
    return context.adaptColor ? context.adaptColor(color, context.brightness) : color;
}

} // namespace

ArgbColor resolveChartSeriesColor(const widget_spec::TavroloVariable &series,
                                  const ChartSeriesBuildContext &context)
{
    try {
        if (!series.overrideThemeColor && context.themeColorForMetric) {
            // A theme colour is returned as it is, without the brightness adaptation. A metric
            // unknown to the theme falls through to the series' own colour, which is adapted.
            if (const auto themed = context.themeColorForMetric(series.metric))
                return *themed;
        }
        return adaptedSeriesColor(series.color, context);
    } catch (const std::exception &) {
        // A theme that cannot answer must not cost the chart its series.
        return fallbackSeriesBlue;
    }
}

QString chartSeriesName(const widget_spec::TavroloVariable &series)
{
    if (!series.name.isEmpty())
        return series.name;
    // The fallback uses the same key function that the builders use to find the series' values in
    // a row.
    return widget_spec::tavroloVariableSeriesValueKey(series);
}

} // namespace tavrolo::chart_core
