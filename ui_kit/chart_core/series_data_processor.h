#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstddef>
#include <optional>

namespace tavrolo::chart_core {

/// Everything one run of the series data processor reads, copied so that it can cross to a
/// worker thread.
struct SeriesDataInput
{
    /// Adds empty points for buckets without rows (the configuration's showMissingPoints).
    bool fillMissingPoints = false;
    GraphConfiguration graphConfig{};
    /// The series' query rows.
    metric_query::Rows rawData{};
    widget_spec::TavroloVariable variable{};
    /// Used where neither the series nor the chart has a range.
    std::optional<widget_spec::DateTimeRange> fallbackDateRange{};
};

/// The inputs of the bucketing step alone.
struct SeriesBucketing
{
    bool fillMissingPoints = false;
    /// The year that period-over-period rows are shifted towards; the current year when unset.
    std::optional<int> anchorYear{};
    /// Period-over-period: rows of other years are moved onto common years.
    bool normalizeYears = false;
    std::optional<common::DateTime> rangeStart{};
    std::optional<common::DateTime> rangeEnd{};
    widget_spec::TavroloVariable variable{};
    /// The row field of a category axis.
    std::optional<QString> xAxis{};
    widget_spec::XAxisType xAxisType = widget_spec::XAxisType::Date;
};

/// Why a series could not be processed at all.
struct SeriesDataError
{
    QString message;
};

/// Series with more rows than this are processed on a worker by processVariableDataInBackground.
inline constexpr std::size_t backgroundProcessingRowCount = 2000;

/// Gap filling and the carrying on of cumulative series stop at this many points per series.
inline constexpr std::size_t maxFilledPointsPerSeries = 40'000;

/// The points one series draws: running totals of a cumulative series, one point per bucket of
/// the chart's x axis, period-over-period year shifts, the series' range, the carrying on of
/// cumulative totals and the filling of empty buckets, with statistics over the points.
/// A failure while bucketing leaves the series without points (reported on the debug output);
/// a date text that cannot be read while keeping running totals fails the whole call.
[[nodiscard]] common::Result<chart_core::TavroloVariableWithData, SeriesDataError>
processVariableData(SeriesDataInput input);

/// processVariableData on a worker of pool when the series has more than
/// backgroundProcessingRowCount rows (and a pool is given), else on the calling thread.
[[nodiscard]] QCoro::Task<common::Result<chart_core::TavroloVariableWithData, SeriesDataError>>
processVariableDataInBackground(runtime::WorkerPool *pool, SeriesDataInput input);

/// The processed rows of a series (steps after the running totals).
[[nodiscard]] common::Result<metric_query::Rows, SeriesDataError>
processRawDataToSeriesData(const metric_query::Rows &rawData, const SeriesBucketing &bucketing);

} // namespace tavrolo::chart_core
