/*
 * Turns the raw rows of one series into sorted points, JSON rows and statistics.
 * processVariableData settles the range, adds running totals when the series is cumulative, has
 * processedPoints bucket, trim and complete the rows, then writes the points out through the same
 * SeriesContext. A date that fails to be read for the totals ends the run with an error, but a
 * failure in bucketing is only logged there and leaves the series empty.
 * processRawDataToSeriesData runs just the bucketing part and hands such a failure to its caller.
 * The background form runs processVariableData through a worker pool helper.
 */
#include "ui_kit/chart_core/series_data_processor.h"

#include "core/metric_query/compute_with_fallback.h"
#include "core/metric_query/row_dates.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/internal/series_context.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <numeric>

namespace tavrolo::chart_core {

using chart_core::TavroloVariableWithData;
using common::DateTime;
using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using widget_spec::CalculationType;
using widget_spec::TavroloVariable;

namespace {

struct SeriesRange
{
    std::optional<DateTime> start;
    std::optional<DateTime> end;
};

std::optional<widget_spec::DateTimeRange>
resolvedRange(const std::optional<widget_spec::TavroloTimeRange> &range)
{
    return range ? std::optional(range->toDateTimeRange()) : std::nullopt;
}

// The series' own range, else the chart's, else the fallback, each end on its own; a composite
// series without a range of its own spans the ranges of its children.
SeriesRange seriesRangeOf(const SeriesDataInput &input)
{
    const auto series = resolvedRange(input.variable.timeRange);
    const auto chart = resolvedRange(input.graphConfig.timeRange);
    const auto &fallback = input.fallbackDateRange;
    SeriesRange range;
    // The list is in order of precedence: an end that is set is never replaced by a later
    // candidate.
    for (const auto *candidate : {&series, &chart, &fallback}) {
        if (*candidate && !range.start)
            range.start = (*candidate)->start;
        if (*candidate && !range.end)
            range.end = (*candidate)->end;
    }
    if (!input.variable.isComposite() || input.variable.timeRange)
        return range;
    // Children can only widen what was found above, be it the chart's range or the fallback. With
    // 1 to 31 March there and a child from 10 February to 15 March, the result is 10 February to
    // 31 March.
    for (const TavroloVariable &child : input.variable.children) {
        const auto childRange = resolvedRange(child.timeRange);
        if (!childRange)
            continue;
        if (!range.start || childRange->start.isBefore(*range.start))
            range.start = childRange->start;
        if (!range.end || childRange->end.isAfter(*range.end))
            range.end = childRange->end;
    }
    return range;
}

// Adds the numbers under key in the given order, writing each running total beside the value;
// with byYear the total restarts with every calendar year and rows without a date get none.
void writeRunningTotals(Rows &rows,
                        const std::vector<std::size_t> &order,
                        const std::vector<std::optional<DateTime>> &dates,
                        const QString &key,
                        bool byYear,
                        common::LocalCalendar &calendar)
{
    const QString totalKey = key + QStringLiteral(".cumulative");
    double total = 0.0;
    std::optional<int> year;
    // The rows stay where they are and only the order is followed. Values 5, null and 7 get the
    // totals 5, none and 12, summed as reals even when the values are integers.
    for (const std::size_t index : order) {
        if (byYear) {
            if (!dates[index])
                continue;
            const int rowYear = calendar.fields(*dates[index]).year;
            // Relies on the order being by date, or the total would restart at every jump between
            // years. With 10 and 20 in 2023 and 5 in 2024, the totals are 10, 30 and 5.
            if (year != rowYear)
                total = 0.0;
            year = rowYear;
        }
        // Only numbers count: null, texts, booleans and maps are passed over.
        const Value &value = rows[index].value(key);
        if (!value.isNumber())
            continue;
        total += value.toDouble();
        rows[index].set(totalKey, total);
    }
}

// Writes the running totals of a cumulative series into rows and answers the rows sorted by
// date (rows without a date first).
common::Result<Rows, SeriesDataError> addRunningTotals(Rows &rows,
                                                       const TavroloVariable &variable,
                                                       bool byYear,
                                                       common::LocalCalendar &calendar)
{
    // All dates are read before the first total is written, so a failure here leaves the rows as
    // they were, and the sort doesn't have to work out dates again at each comparison.
    std::vector<std::optional<DateTime>> dates;
    dates.reserve(rows.size());
    for (const Row &row : rows) {
        auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
        if (!date)
            return common::Failure{SeriesDataError{date.error().message}};
        dates.push_back(*date);
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted, not rows. Two rows without a date compare as equal, which the sort
    // needs for a consistent order, and equal dates keep their input order.
    std::stable_sort(order.begin(), order.end(), [&dates](std::size_t a, std::size_t b) {
        if (!dates[a] || !dates[b])
            return !dates[a] && dates[b];
        return dates[a]->isBefore(*dates[b]);
    });
    // The yearly total runs on the series' own metric, composite or not; without byYear, a
    // composite gets a separate total for each child.
    if (byYear) {
        writeRunningTotals(rows, order, dates, variable.metric, true, calendar);
    } else if (variable.isComposite()) {
        for (const TavroloVariable &child : variable.children)
            writeRunningTotals(rows,
                               order,
                               dates,
                               widget_spec::tavroloVariableRawValueKey(child, true),
                               false,
                               calendar);
    } else {
        writeRunningTotals(rows, order, dates, variable.metric, false, calendar);
    }
    Rows sorted;
    sorted.reserve(rows.size());
    for (const std::size_t index : order)
        sorted.push_back(rows[index]);
    return sorted;
}

QString axisName(widget_spec::XAxisType axis)
{
    const std::string_view name = widget_spec::enumName(axis);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString textOrNull(const std::optional<DateTime> &date)
{
    return date ? date->toIso8601String() : QStringLiteral("null");
}

void reportEmptyWeeks(const Rows &rawData, const SeriesBucketing &bucketing)
{
    qDebug().noquote()
        << QStringLiteral("SeriesDataProcessor: weekly processing produced no series data for %1. "
                          "rawData=%2, rangeStart=%3, rangeEnd=%4, fillMissingPoints=%5, "
                          "normalizeYears=%6")
               .arg(bucketing.variable.metric)
               .arg(rawData.size())
               .arg(textOrNull(bucketing.rangeStart), textOrNull(bucketing.rangeEnd))
               .arg(bucketing.fillMissingPoints ? QStringLiteral("true") : QStringLiteral("false"))
               .arg(bucketing.normalizeYears ? QStringLiteral("true") : QStringLiteral("false"));
}

// Steps 5 to 9: the points of the rows on the axis, limited, carried on or filled.
common::Result<internal::SeriesPoints, SeriesDataError>
processedPoints(const Rows &rows, internal::SeriesContext &context)
{
    const SeriesBucketing &bucketing = context.bucketing;
    const bool cumulative = bucketing.variable.calculationType == CalculationType::Cumulative;
    try {
        internal::SeriesPoints points = internal::bucketRows(rows, context);
        // Trimmed first: a point beyond the range's end would otherwise be the last one, and
        // extendCumulative would start from it and add nothing.
        internal::limitToRange(points, context);
        // A cumulative series is carried on and never filled with empty points. Filling also skips
        // composites and series whose points were all trimmed away, and with normalizeYears
        // neither step runs.
        if (!bucketing.normalizeYears && cumulative)
            internal::extendCumulative(points, context);
        else if (bucketing.fillMissingPoints && !bucketing.normalizeYears
                 && !bucketing.variable.isComposite() && !points.empty())
            internal::fillMissingBuckets(points, context);
        return points;
    } catch (const internal::SeriesFailure &failure) {
        // SeriesFailure doesn't derive from std::exception, so it needs a handler of its own.
        return common::Failure{SeriesDataError{failure.message}};
    } catch (const std::exception &error) {
        return common::Failure{SeriesDataError{QString::fromUtf8(error.what())}};
    }
}

// The points of the rows, or none after a failure, which is printed on the debug output.
internal::SeriesPoints pointsOrNone(const Rows &rows, internal::SeriesContext &context)
{
    auto points = processedPoints(rows, context);
    if (points)
        return std::move(*points);
    qDebug().noquote() << QStringLiteral(
                              "SeriesDataProcessor: failed to process %1 for %2 axis: %3")
                              .arg(
                                  context.metric, axisName(context.axis()), points.error().message);
    return {};
}

void addStatistics(TavroloVariableWithData &result, const QString &valueKey)
{
    // An empty series returns before the children are looked at, even for a composite.
    if (result.seriesData.empty()) {
        result.statistics = widget_spec::MetricStatistics::empty();
        return;
    }
    result.statistics =
        widget_spec::MetricStatistics::fromData(result.seriesData, valueKey.toStdString());
    if (!result.variable.isComposite())
        return;
    std::map<QString, widget_spec::MetricStatistics> children;
    // The children's figures come from the series' own processed rows, each child read under its
    // own key.
    for (const TavroloVariable &child : result.variable.children) {
        const QString key = widget_spec::tavroloVariableSeriesValueKey(child, true);
        children[key] =
            widget_spec::MetricStatistics::fromData(result.seriesData, key.toStdString());
    }
    result.childMetricStatistics = std::move(children);
}

} // namespace

common::Result<Rows, SeriesDataError> processRawDataToSeriesData(const Rows &rawData,
                                                                 const SeriesBucketing &bucketing)
{
    internal::SeriesContext context(bucketing,
                                    bucketing.anchorYear.value_or(DateTime::now().year()));
    auto points = processedPoints(rawData, context);
    if (!points)
        return common::Failure{points.error()};
    Rows rows;
    rows.reserve(points->size());
    for (const internal::SeriesPoint &point : *points)
        rows.push_back(context.rowOf(point));
    return rows;
}

common::Result<TavroloVariableWithData, SeriesDataError> processVariableData(SeriesDataInput input)
{
    // Has to be worked out before input.variable is moved away below.
    const SeriesRange range = seriesRangeOf(input);
    const auto chartRange = resolvedRange(input.graphConfig.timeRange);
    // The anchor year is that of the chart's range, not the series': a chart starting in 2025 and
    // a series starting in 2024 give a year shift of 1, if the range is short enough to shift. The
    // context below refers to this object, so it has to live as long.
    const SeriesBucketing bucketing{
        .fillMissingPoints = input.fillMissingPoints,
        .anchorYear = chartRange ? chartRange->start.year() : DateTime::now().year(),
        .normalizeYears = input.graphConfig.periodOverPeriodComparison,
        .rangeStart = range.start,
        .rangeEnd = range.end,
        .variable = input.variable,
        .xAxis = input.graphConfig.xAxis,
        .xAxisType = input.graphConfig.xAxisType,
    };
    internal::SeriesContext context(bucketing, *bucketing.anchorYear);
    internal::SeriesPoints points;
    if (input.rawData.empty()) {
        // Without rows, an empty point still goes in for every bucket of a calendar axis, up to
        // the cap, provided both ends of the range are known.
        if (input.fillMissingPoints && range.start && range.end)
            internal::fillMissingBuckets(points, context);
    } else {
        // Only a cumulative series processes rows of its own: the sorted rows with totals.
        Rows sortedWithTotals;
        if (input.variable.calculationType == CalculationType::Cumulative) {
            // The totals are written into input.rawData as well, so result.data carries them
            // later, in the original row order.
            auto sorted = addRunningTotals(
                input.rawData, input.variable, bucketing.normalizeYears, context.calendar);
            if (!sorted)
                return common::Failure{sorted.error()};
            sortedWithTotals = std::move(*sorted);
        }
        const bool cumulative = input.variable.calculationType == CalculationType::Cumulative;
        // Both branches name an existing list, so choosing between them copies no rows.
        points = pointsOrNone(cumulative ? sortedWithTotals : input.rawData, context);
        if (points.empty() && bucketing.xAxisType == widget_spec::XAxisType::Week)
            reportEmptyWeeks(input.rawData, bucketing);
    }
    TavroloVariableWithData result;
    result.variable = std::move(input.variable);
    result.data = std::move(input.rawData);
    result.seriesData.reserve(points.size());
    // jsonOf reads the axis and the keys stored in the context, not input.variable, which has been
    // moved from by now.
    for (const internal::SeriesPoint &point : points)
        result.seriesData.push_back(context.jsonOf(point));
    result.dataPointCount = 0;
    addStatistics(result, widget_spec::tavroloVariableSeriesValueKey(result.variable));
    return result;
}

QCoro::Task<common::Result<TavroloVariableWithData, SeriesDataError>>
processVariableDataInBackground(runtime::WorkerPool *pool, SeriesDataInput input)
{
    // The row count and the label are taken first, because input is moved into the call below. A
    // list of exactly backgroundProcessingRowCount rows does not ask to be offloaded; one more row
    // does.
    const bool offload = input.rawData.size() > backgroundProcessingRowCount;
    const QString label = QStringLiteral("series data of ") + input.variable.metric;
    co_return co_await metric_query::computeWithFallback(
        pool, label, std::move(input), &processVariableData, offload);
}

} // namespace tavrolo::chart_core
