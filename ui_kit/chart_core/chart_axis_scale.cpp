/*
 * Reduces the series of a chart to its axis configuration. compute gathers one x range shared by
 * all series and a y range for each of the two axes, then rounds the y ranges outwards to even
 * steps and derives the x ticks. The order matters: the primary y range must be in the config
 * before the secondary one is aligned to it, and the x range must be final before the ticks are
 * computed. The step functions at the end work on plain numbers and keep no state.
 */
#include "ui_kit/chart_core/chart_axis_scale.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/internal/nice_number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavrolo::chart_core {

using widget_spec::XAxisType;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The smallest and largest value seen; NaN widens nothing.
struct DataRange
{
    // Starts inverted, so the first value sets both bounds and a range without values is
    // recognised by min lying above max.
    double min = infinity;
    double max = -infinity;

    void widen(double value)
    {
        if (std::isnan(value))
            return;
        min = std::min(min, value);
        max = std::max(max, value);
    }

    [[nodiscard]] bool isSet() const { return min <= max; }
};

struct AxisData
{
    DataRange range;
    bool hasBars = false;
};

struct ScaleData
{
    DataRange x;
    // Index 0 is the primary axis and index 1 the secondary; widenWithBars relies on the same
    // order.
    std::array<AxisData, 2> axes{};

    [[nodiscard]] AxisData &axis(bool secondary) { return axes[secondary ? 1 : 0]; }
};

void widenWithLines(ScaleData &data, const ChartSeriesBundle &bundle)
{
    for (std::size_t j = 0; j < bundle.lineSeries.size(); ++j) {
        // A line without a meta of its own belongs to the primary axis; the size check also keeps
        // the access within metas.
        const bool secondary = j < bundle.metas.size() && bundle.metas[j].isSecondaryAxis;
        DataRange &yRange = data.axis(secondary).range;
        for (const ChartSpot &spot : bundle.lineSeries[j].spots) {
            data.x.widen(spot.x);
            yRange.widen(spot.y);
        }
    }
}

// A bundle whose metas name both axes widens both ranges with all of its rods.
void widenWithBars(ScaleData &data, const ChartSeriesBundle &bundle)
{
    // A bundle without metas counts as primary; otherwise the metas alone decide.
    std::array<bool, 2> onAxis{bundle.metas.empty(), false};
    for (const ChartSeriesMeta &meta : bundle.metas)
        onAxis[meta.isSecondaryAxis ? 1 : 0] = true;
    for (int side = 0; side < 2; ++side) {
        if (!onAxis[side])
            continue;
        AxisData &axis = data.axes[side];
        axis.hasBars = axis.hasBars || !bundle.barGroups.empty();
        for (const ChartBarGroup &group : bundle.barGroups) {
            data.x.widen(static_cast<double>(group.x));
            for (const ChartBarRod &rod : group.rods) {
                // Both ends of a rod count, so one from 20 to 50 widens the range to 20 and 50,
                // not just to its top.
                axis.range.widen(rod.toY);
                if (rod.fromY != rod.toY)
                    axis.range.widen(rod.fromY);
            }
        }
    }
}

// Bars of data that are not negative never hang below the zero line.
double lowerWithBars(const AxisData &axis, double lower)
{
    // The padding of finalizeYRange can push the lower bound under zero: bars from 0 to 100
    // without a zero baseline give -20 to 120, which becomes 0 to 120 here.
    return axis.hasBars && axis.range.min >= 0 && lower < 0 ? 0.0 : lower;
}

// Reads config.minY and config.maxY, so the primary range must be set before the call.
void applySecondaryAxis(ChartAxisConfig &config, const AxisData &axis, bool fromZero)
{
    const auto [lower, upper] =
        ChartAxisScale::finalizeYRange(axis.range.min, axis.range.max, fromZero);
    config.secondaryMaxY = upper;
    config.secondaryMinY = lowerWithBars(axis, lower);
    // With bars the range stays as it is, since aligning it could move the lower bound that was
    // just set for them.
    if (axis.hasBars)
        return;
    const auto aligned =
        ChartAxisLabelAdapter::alignSecondaryRange(config.maxY, config.minY, upper, lower);
    // Without an aligned range the one computed above stays in place.
    if (aligned) {
        config.secondaryMinY = aligned->first;
        config.secondaryMaxY = aligned->second;
    }
}

// A category whose value is null, or any category without a mapper, still gets an entry with empty
// text. The size of the map thus equals the number of categories, which the label layout uses as
// its item count.
std::map<int, QString> categoryLabelsOf(const ChartScaleOptions &options)
{
    std::map<int, QString> labels;
    for (std::size_t i = 0; i < options.categories.size(); ++i) {
        const int index = static_cast<int>(i);
        const metric_query::Value value = options.xValueMapper
                                              ? options.xValueMapper(options.categories[i], index)
                                              : metric_query::Value{};
        labels.emplace(index, value.isNull() ? QString() : metric_query::textForm(value));
    }
    return labels;
}

void applyXRange(ChartAxisConfig &config, const DataRange &x, const ChartScaleOptions &options)
{
    const std::optional<ChartRange> bounds =
        options.periodOverPeriodComparison
            ? std::nullopt
            : ChartAxisScale::domainBounds(options.xAxisType, options.rangeStart, options.rangeEnd);
    // Without data the selected range alone spans the chart: widening the default 0 to 1 with
    // it would stretch the axis back to 1970.
    if (bounds && !x.isSet()) {
        config.minX = bounds->first;
        config.maxX = bounds->second;
        return;
    }
    config.minX = x.isSet() ? x.min : 0.0;
    config.maxX = x.isSet() ? x.max : 1.0;
    if (bounds) {
        // The selected range can widen the data range but not cut it, so points outside the
        // selection stay on the chart.
        config.minX = std::min(config.minX, bounds->first);
        config.maxX = std::max(config.maxX, bounds->second);
    }
}

} // namespace

ChartAxisConfig ChartAxisScale::compute(const std::vector<ChartSeriesBundle> &bundles,
                                        const ChartScaleOptions &options)
{
    ScaleData data;
    for (const ChartSeriesBundle &bundle : bundles) {
        // Every kind other than Line is read through its bar groups.
        if (bundle.kind == ChartChartKind::Line)
            widenWithLines(data, bundle);
        else
            widenWithBars(data, bundle);
    }
    ChartAxisConfig config;
    applyXRange(config, data.x, options);

    AxisData &primary = data.axis(false);
    // An empty primary axis still needs a range to draw, whereas a secondary axis without data is
    // left out below.
    if (!primary.range.isSet())
        primary.range = DataRange{0.0, 1.0};
    const auto [lower, upper] =
        finalizeYRange(primary.range.min, primary.range.max, options.startYAxisFromZero);
    config.minY = lowerWithBars(primary, lower);
    config.maxY = upper;

    const AxisData &secondary = data.axis(true);
    config.hasSecondaryAxis = secondary.range.isSet();
    if (config.hasSecondaryAxis)
        applySecondaryAxis(config, secondary, options.startYAxisFromZero);

    // Uses the range after it was widened by the selected dates, so the ticks cover the empty
    // parts too.
    config.xTicks = computeXTicks(config.minX, config.maxX, options.xAxisType);
    if (options.xAxisType == XAxisType::Category)
        config.categoryLabels = categoryLabelsOf(options);
    return config;
}

// Pads the data by 8 % of the span, tries three step sizes and keeps the narrowest range. For 0 to
// 100 from zero the padded top is 108; the steps 50, 25 and 20 end at 150, 125 and 120, so the
// result is 0 to 120.
ChartRange ChartAxisScale::finalizeYRange(double dataMin, double dataMax, bool fromZero)
{
    // Data that fill less than 35 % of the height above zero are not flattened onto it.
    if (fromZero && dataMin > 0 && dataMax > dataMin && (dataMax - dataMin) / dataMax < 0.35)
        fromZero = false;
    double low = fromZero && dataMin > 0 ? 0.0 : dataMin;
    const double span = dataMax - low;
    // A single value without a zero baseline has no span to divide, so it gets a range of one step
    // to each side: 5 gives 4 to 6.
    if (!(span > 0))
        return {low - niceStep(1), low + niceStep(1)};
    const double pad = span * 0.08;
    const double top = dataMax + pad;
    // A zero baseline takes no padding, or the axis would start below zero.
    if (!fromZero)
        low -= pad;
    const double range = top - low;
    std::optional<ChartRange> best;
    for (const double divisor : {4.0, 5.0, 6.0}) {
        const double step = niceStep(range / divisor);
        double upper = std::ceil(top / step) * step;
        // A baseline at zero is kept as it is; other lower bounds move down to a multiple of the
        // step.
        const double lower = fromZero && low >= 0 ? low : std::floor(low / step) * step;
        if (!(upper > lower))
            upper = lower + step;
        // Ties keep the smaller divisor.
        if (!best || upper - lower < best->second - best->first - 1e-9)
            best = ChartRange{lower, upper};
    }
    return *best;
}

double ChartAxisScale::niceStep(double x)
{
    return internal::niceMultiple(x, {1.0, 2.0, 2.5, 5.0});
}

// Rounds to a near step, not strictly upwards: a range of 130 with n of 5 gives 26, whose ratio
// 2.6 picks 20, so there can be more than n steps.
double ChartAxisScale::roundedValueStep(int n, double range)
{
    // Also keeps zero and negative numbers away from the logarithm.
    if (!(range > 0) || n <= 0) {
        return 1.0;
    }
    const double raw = range / n;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double ratio = raw / magnitude;
    if (ratio < 1.5) {
        return magnitude;
    }
    if (ratio < 3) {
        return 2 * magnitude;
    }
    if (ratio < 7) {
        return 5 * magnitude;
    }
    return 10 * magnitude;
}

// A range of 10000 seconds with n of 4 needs 2500 and gets 3600; 60000 seconds need 15000, beyond
// the table, and get 5 hours.
double ChartAxisScale::clockTimeStep(int n, double rangeSeconds)
{
    static constexpr std::array<double, 9> steps{60, 120, 300, 600, 900, 1800, 3600, 7200, 10800};
    const double raw = rangeSeconds / std::max(n, 1);
    // Relies on the table being in ascending order, as the first step that is large enough wins.
    // An empty range gets the smallest step.
    for (const double step : steps) {
        if (step >= raw) {
            return step;
        }
    }
    return std::ceil(raw / 3600) * 3600;
}

} // namespace tavrolo::chart_core
