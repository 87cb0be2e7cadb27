/*
 * Computes what one row of the stacked charts needs: its y range, its spacing, its hover id and
 * its canvas. stackedRowCanvasData ties this together for a single series, taking the y range from
 * stackedYRange and the line, axes and bands from the helpers shared with the single chart. Each
 * row is scaled by its own values, while the x window comes from the caller.
 */
#include "screens/training/charts/stacked_chart_model.h"

#include "screens/training/charts/session_chart_canvas.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"

#include <algorithm>

namespace tavrolo::training_charts {

namespace {

using chart_core::ChartAxisLabelAdapter;
using chart_core::ChartSpot;

constexpr double stackedLabelSpacing = 36.0;
constexpr double stackedMargin = 5.0;
constexpr double stackedPaceHeadroom = 20.0;
constexpr double stackedMinimumSpan = 12.0;

} // namespace

StackedYRange stackedYRange(QStringView variable, const std::vector<chart_core::ChartSpot> &spots)
{
    // Has to come first, because minmax needs at least one spot.
    if (spots.empty()) {
        return {0.0, 100.0, ChartAxisLabelAdapter::yAxisLabelInterval(100.0, 0.0)};
    }
    const auto [lowest, highest] = std::ranges::minmax(spots, {}, &chart_core::ChartSpot::y);
    double bottom = 0.0;
    double top = 0.0;
    if (variable == u"pace") {
        bottom = lowest.y;
        // Pace from 240 to 300 is shown from 240 to 320. The top never falls below 0, so values
        // from -400 to -300 are shown up to 0.
        top = std::max(highest.y + stackedPaceHeadroom, 0.0);
    } else {
        // Values from 60 to 160 are shown from 55 to 165; the floor at 0 cuts the margin for low
        // values.
        bottom = std::max(lowest.y - stackedMargin, 0.0);
        top = highest.y + stackedMargin;
        // Applies to nearly flat series: a constant 150 first gives 145 to 155, a span of 10, and
        // is then widened around 150 to 144 to 156.
        if (top - bottom < stackedMinimumSpan) {
            const double mid = (bottom + top) / 2;
            bottom = std::max(mid - stackedMinimumSpan / 2, 0.0);
            top = mid + stackedMinimumSpan / 2;
        }
    }
    return {bottom, top, ChartAxisLabelAdapter::yAxisLabelInterval(top, bottom)};
}

StackedRowSpacing stackedRowSpacing(bool isMobile)
{
    return isMobile ? StackedRowSpacing{8, 6} : StackedRowSpacing{12, 10};
}

std::optional<QString> stackedRowChartId(const std::optional<QString> &chartId,
                                         const QString &variable)
{
    if (!chartId) {
        return std::nullopt;
    }
    // Chart id "run" and variable "pace" give "run_pace", so rows of the same chart stay distinct.
    return *chartId + QLatin1Char('_') + variable;
}

chart_core::ChartCanvasData stackedRowCanvasData(const SeriesConfig &config,
                                                 const StackedRowInputs &inputs)
{
    // The series name is the variable key, which is how pace gets its own range rule.
    const StackedYRange y = stackedYRange(config.name, config.spots);
    chart_core::ChartCanvasData data;
    data.lineSeries.push_back(
        sessionLine(config, inputs.minX, inputs.maxX, inputs.width - stackedLeftAxisSize));
    data.minX = inputs.minX;
    data.maxX = inputs.maxX;
    // Must come before the bottom titles and the bands, which read the bounds back from data and
    // so follow any widening.
    giveXSpan(data);
    data.minY = y.bottom;
    data.maxY = y.top;
    data.titles.left = valueAxisTitles(true, stackedLeftAxisSize, y.labelInterval);
    data.titles.bottom = elapsedAxisTitles({.reserved = stackedBottomAxisSize,
                                            .labelSpacing = stackedLabelSpacing,
                                            .width = inputs.width,
                                            .minX = data.minX,
                                            .maxX = data.maxX,
                                            .startTime = inputs.startTime,
                                            .fitInside = true});
    data.padding = QMarginsF(0, sessionChartTopPadding, 0, 0);
    if (auto bands = clampToWindow(inputs.bands, data.minX, data.maxX, y.bottom, y.top)) {
        data.rangeAnnotations = std::move(*bands);
    }
    data.extraLines = inputs.extraLines;
    data.gridStyle = dashedGrid(inputs.gridColor);
    return data;
}

} // namespace tavrolo::training_charts
