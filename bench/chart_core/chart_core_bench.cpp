#include "ui_kit/chart_core/internal/series_context.h"
#include "ui_kit/chart_core/series_data_processor.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::chart_core::SeriesDataInput;
using tavrolo::common::DateTime;
using tavrolo::metric_query::Row;
using tavrolo::metric_query::Rows;
using tavrolo::widget_spec::CalculationType;
using tavrolo::widget_spec::TavroloTimeRange;
using tavrolo::widget_spec::XAxisType;

const DateTime firstDay = DateTime::local(2005, 1, 1);

// One row per step from the first day on, as the metric query hands them over.
Rows rowsEvery(int count, tavrolo::common::Microseconds step)
{
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.push_back(Row{{"training.start_time", firstDay.add(step * i)},
                           {"training.distance", 1000.0 + (i % 37) * 10.0}});
    }
    return rows;
}

SeriesDataInput inputOf(XAxisType axis, Rows rows, const DateTime &end, CalculationType type)
{
    SeriesDataInput input;
    input.graphConfig.xAxisType = axis;
    input.graphConfig.timeRange =
        TavroloTimeRange{.start = firstDay,
                         .end = end,
                         .type = tavrolo::widget_spec::TavroloTimeRangeQuickSelection::Custom};
    input.rawData = std::move(rows);
    input.variable.key = QStringLiteral("distance");
    input.variable.metric = QStringLiteral("training.distance");
    input.variable.calculationType = type;
    return input;
}

// The callers hand their rows over (moved), so the copy each run needs is made untimed; the
// result is still freed inside the timing, as it is in the app when the next one replaces it.
void run(benchmark::State &state, const SeriesDataInput &input)
{
    for (auto _ : state) {
        state.PauseTiming();
        SeriesDataInput copy = input;
        state.ResumeTiming();
        auto result = tavrolo::chart_core::processVariableData(std::move(copy));
        benchmark::DoNotOptimize(result);
    }
}

// Ten years of daily rows on the day axis: target 3 ms.
void BM_DailyRows(benchmark::State &state)
{
    const auto day = std::chrono::hours(24);
    run(state,
        inputOf(XAxisType::Date,
                rowsEvery(3650, day),
                firstDay.addCalendarDays(3650),
                CalculationType::Sum));
}

BENCHMARK(BM_DailyRows)->Unit(benchmark::kMillisecond);

// 100,000 minute rows (about 70 days of samples): target 40 ms.
void BM_MinuteRows(benchmark::State &state)
{
    run(state,
        inputOf(XAxisType::Minute,
                rowsEvery(100'000, std::chrono::minutes(1)),
                firstDay.addCalendarDays(80),
                CalculationType::Average));
}

BENCHMARK(BM_MinuteRows)->Unit(benchmark::kMillisecond);

// Twenty years of daily rows on the week axis, period over period: target 10 ms.
void BM_WeeklyPeriodOverPeriod(benchmark::State &state)
{
    SeriesDataInput input = inputOf(XAxisType::Week,
                                    rowsEvery(7300, std::chrono::hours(24)),
                                    firstDay.addCalendarDays(7300),
                                    CalculationType::Cumulative);
    input.graphConfig.periodOverPeriodComparison = true;
    run(state, input);
}

BENCHMARK(BM_WeeklyPeriodOverPeriod)->Unit(benchmark::kMillisecond);

// Gap filling of all time: 7,300 days with 7,300 processed rows: target 2 ms.
void BM_GapFillingAllTime(benchmark::State &state)
{
    namespace internal = tavrolo::chart_core::internal;
    tavrolo::chart_core::SeriesBucketing bucketing;
    bucketing.fillMissingPoints = true;
    bucketing.rangeStart = firstDay;
    bucketing.rangeEnd = firstDay.addCalendarDays(7299);
    bucketing.variable.metric = QStringLiteral("training.distance");
    internal::SeriesContext context(bucketing, 2005);
    internal::SeriesPoints points;
    const std::int64_t first = context.calendar.dayNumber(firstDay);
    // Every other day holds a row, over twice the range's length.
    for (std::int64_t day = first; points.size() < 7300; day += 2)
        points.push_back(context.calendarPoint(day, 1.0));
    for (auto _ : state) {
        internal::SeriesPoints filled = points;
        internal::fillMissingBuckets(filled, context);
        benchmark::DoNotOptimize(filled);
    }
}

BENCHMARK(BM_GapFillingAllTime)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
