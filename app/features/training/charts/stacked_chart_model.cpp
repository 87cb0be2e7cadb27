/*
 * Builds the drawing data for one row of a stacked session chart: a single variable drawn over a
 * shared time window. stackedRowCanvasData does the main work; it takes the vertical range from
 * stackedYRange, settles the horizontal window, and then fits the line, axes, bands and grid to
 * those bounds. The bands are clamped to the final bounds, so both ranges must be settled before
 * that step. Nothing here keeps state, so a row can be rebuilt from its series and inputs at will.
 */
#include "features/training/charts/stacked_chart_model.h"

#include "features/training/charts/session_chart_palettes.h"
#include "features/training/charts/session_chart_texts.h"
#include "tavrolo_ui_library/chart_core/chart_axis_label_adapter.h"

#include <algorithm>

namespace tavrolo::training_charts {

namespace {

using chart_core::ChartAxisLabelAdapter;
using chart_core::ChartSpot;

constexpr double stackedLabelSpacing = 36.0;
constexpr double stackedMargin = 5.0;
constexpr double stackedPaceHeadroom = 20.0;
constexpr double stackedMinimumSpan = 12.0;
// Keeps the topmost y label inside the canvas.
constexpr double stackedTopPadding = 6.0;

} // namespace

StackedYRange stackedYRange(QStringView variable, const std::vector<chart_core::ChartSpot> &spots)
{
    // minmax is undefined on an empty range, so a row without samples gets a fixed 0 to 100 scale.
    if (spots.empty()) {
        return {0.0, 100.0, ChartAxisLabelAdapter::yAxisLabelInterval(100.0, 0.0)};
    }
    const auto [lowest, highest] = std::ranges::minmax(spots, {}, &chart_core::ChartSpot::y);
    double bottom = 0.0;
    double top = 0.0;
    if (variable == u"pace") {
        // Pace gets headroom only above, and its top never falls below zero: spots from -400 to
        // -250 give -400 to 0, spots from 240 to 300 give 240 to 320.
        bottom = lowest.y;
        top = std::max(highest.y + stackedPaceHeadroom, 0.0);
    } else {
        bottom = std::max(lowest.y - stackedMargin, 0.0);
        top = highest.y + stackedMargin;
        // A nearly flat line would otherwise fill the row with tiny changes. With every spot at
        // 100 the margins give 95 to 105, a span of 10, which is widened around 100 to 94 to 106.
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
    // Without a chart id the row has none either; with one, "a" and "pace" give "a_pace", so rows
    // of the same chart stay distinct.
    if (!chartId) {
        return std::nullopt;
    }
    return *chartId + QLatin1Char('_') + variable;
}

chart_core::ChartCanvasData stackedRowCanvasData(const SeriesConfig &config,
                                                 const StackedRowInputs &inputs)
{
    // Uses all spots of the series, not just those inside the window, so narrowing the window
    // leaves the vertical scale unchanged.
    const StackedYRange y = stackedYRange(config.name, config.spots);
    chart_core::ChartCanvasData data;
    const double plotWidth = inputs.width - stackedLeftAxisSize;
    // Beyond one spot per pixel column a curve only costs time.
    const auto first = std::ranges::lower_bound(config.spots, inputs.minX, {}, &ChartSpot::x);
    // Both searches need the spots sorted by x. Spots exactly on minX or maxX are counted, and
    // with a plot width of 600 the line is curved up to 600 spots and straight from 601.
    const auto last = std::ranges::upper_bound(config.spots, inputs.maxX, {}, &ChartSpot::x);
    data.lineSeries.push_back({.spots = config.spots,
                               .color = config.color,
                               .width = 2.0,
                               .curved = static_cast<double>(last - first) <= plotWidth,
                               .preventCurveOvershooting = true});
    data.minX = inputs.minX;
    data.maxX = inputs.maxX;
    // One sample gives no x span; the canvas still needs one to place its point.
    if (!(data.maxX > data.minX)) {
        // The second line reads the already lowered minimum, which keeps the point centred: a
        // window of 5000 to 5000 becomes 4999 to 5001.
        data.minX -= 1;
        data.maxX = data.minX + 2;
    }
    data.minY = y.bottom;
    data.maxY = y.top;
    data.titles.left = {.shown = true,
                        .reservedSize = stackedLeftAxisSize,
                        .interval = y.labelInterval,
                        .includeMin = false,
                        .includeMax = false,
                        .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
                            return chart_core::ChartAxisLabel{.text = formatYLabel(value)};
                        }};
    std::optional<double> interval;
    if (data.maxX > data.minX && inputs.width > 0) {
        interval = ChartAxisLabelAdapter::bottomLabelInterval(
            stackedLabelSpacing, inputs.width, inputs.maxX, inputs.minX);
    }
    // The start time is captured by value because the label builder is returned inside the data,
    // while inputs is only borrowed for this call.
    data.titles.bottom = {.shown = true,
                          .reservedSize = stackedBottomAxisSize,
                          .interval = interval,
                          .includeMin = false,
                          .includeMax = false,
                          .labelBuilder = [startTime = inputs.startTime](
                                              double value, const chart_core::ChartTitleMeta &) {
                              // Passing true for isMobile selects the short "65:03" form on every
                              // platform.
                              return chart_core::ChartAxisLabel{
                                  .text = elapsedAxisLabel(value, startTime, true),
                                  .fitInside = true};
                          }};
    data.padding = QMarginsF(0, stackedTopPadding, 0, 0);
    // Clamps to the widened window in data, not to the one in inputs, so the bands match what the
    // canvas shows.
    if (auto bands = clampToWindow(inputs.bands, data.minX, data.maxX, y.bottom, y.top)) {
        data.rangeAnnotations = std::move(*bands);
    }
    data.extraLines = inputs.extraLines;
    data.gridStyle = {.vertical = true,
                      .color = inputs.gridColor ? std::optional(withAlpha(*inputs.gridColor, 0.2))
                                                : std::nullopt,
                      .width = 2.0,
                      .dashPattern = {5, 5}};
    return data;
}

} // namespace tavrolo::training_charts
