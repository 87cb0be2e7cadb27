#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "ui_kit/chart_core/chart_axis_config.h"
#include "ui_kit/chart_core/chart_series_bundle.h"

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavrolo::chart_core {

/// The raw x value of a processed row at its index (a null value when the row has none).
using ChartXValueMapper =
    std::function<metric_query::Value(const widget_spec::Json &row, int index)>;

/// A lower and an upper bound.
using ChartRange = std::pair<double, double>;

/// What ChartAxisScale::compute reads besides the bundles.
struct ChartScaleOptions
{
    /// The rows whose mapped x values label a category axis.
    std::span<const widget_spec::Json> categories{};
    ChartXValueMapper xValueMapper{};
    /// The selected time range does not widen the x range of a period-over-period chart.
    bool periodOverPeriodComparison = false;
    std::optional<common::DateTime> rangeStart{};
    std::optional<common::DateTime> rangeEnd{};
    bool startYAxisFromZero = false;
    widget_spec::XAxisType xAxisType = widget_spec::XAxisType::Date;
};

/// The x range, the y ranges of both axes and the bottom ticks of a chart's series. X values
/// are epoch milliseconds of local date-times on the date-like axes, the row index on the
/// record axis and the category index on the category axis.
class ChartAxisScale final
{
public:
    ChartAxisScale() = delete;

    [[nodiscard]] static ChartAxisConfig compute(const std::vector<ChartSeriesBundle> &bundles,
                                                 const ChartScaleOptions &options);

    /// A padded range on nice steps; zero stays the baseline when asked and the data fill at
    /// least 35 % of the height above it.
    [[nodiscard]] static ChartRange finalizeYRange(double dataMin, double dataMax, bool fromZero);
    /// 1, 2, 2.5, 5 or 10 times a power of ten, at least x (1 for x of 0 or less).
    [[nodiscard]] static double niceStep(double x);
    /// The step of about n value labels over the range: 1, 2, 5 or 10 times a power of ten by
    /// where range / n falls (below 1.5, 3 or 7 of its power); 1 for an empty range. Coarser
    /// than niceStep on purpose: small charts of sample series read better with fewer labels.
    [[nodiscard]] static double roundedValueStep(int n, double range);
    /// The step of about n time labels over a range in seconds: the first of 1, 2, 5, 10, 15
    /// and 30 minutes and 1, 2 and 3 hours that is at least range / n, else that rounded up to
    /// whole hours.
    [[nodiscard]] static double clockTimeStep(int n, double rangeSeconds);
    /// The whole selected range of a date, month or week axis in epoch milliseconds: whole
    /// months on the month axis, Monday to Sunday on the week axis.
    [[nodiscard]] static std::optional<ChartRange>
    domainBounds(widget_spec::XAxisType type,
                 const std::optional<common::DateTime> &start,
                 const std::optional<common::DateTime> &end);
    [[nodiscard]] static std::vector<double>
    computeXTicks(double minX, double maxX, widget_spec::XAxisType type);
    /// At most seven ticks at local calendar-day, week or month steps from minX to maxX.
    [[nodiscard]] static std::vector<double> computeDateAlignedTicks(double minX, double maxX);
    [[nodiscard]] static std::vector<double> computeWeekAlignedTicks(double minX, double maxX);
    [[nodiscard]] static std::vector<double> computeMonthAlignedTicks(double minX, double maxX);
};

} // namespace tavrolo::chart_core
