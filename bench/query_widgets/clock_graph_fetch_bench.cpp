// The clock graph widget's work after a query of a year of nights: every night turned into its
// phase spans, the density curves, the legend and the clusters, on the worker pool.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_pipeline.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::common::DateTime;
using tavrolo::metric_query::Row;
using tavrolo::metric_query::Rows;
using tavrolo::widget_spec::ClockGraphViewMode;

// Together with spansPerNight this sets the least number of items the benchmark accepts: 365 * 30
// = 10,950.
constexpr int nightCount = 365;
// nights() multiplies this by 16 minutes for a night's length, 480 minutes or eight hours, so the
// spans of PhaseSource fill the night exactly.
constexpr int spansPerNight = 30;

// Read with the same i % 4 index as phaseColors, so both arrays need four entries in matching
// order.
const QString phaseLabels[] = {QStringLiteral("Deep"),
                               QStringLiteral("Light"),
                               QStringLiteral("REM"),
                               QStringLiteral("Awake")};
constexpr tavrolo::widget_spec::ArgbColor phaseColors[] = {
    {0xFF1D4ED8U}, {0xFF93C5FDU}, {0xFF14B8A6U}, {0xFFF97316U}};

/// A night's row as the query gives it: its start and end.
Rows nights()
{
    Rows rows;
    for (int i = 0; i < nightCount; ++i) {
        // The bedtime shifts by 0 to 89 minutes, so the nights don't all line up on the clock.
        // Night 13, for example, gets 91 % 90 = 1 and starts at 22:01 on its evening.
        const DateTime start = DateTime::local(2024, 1, 1, 22, 0)
                                   .addCalendarDays(i)
                                   .add(std::chrono::minutes(i * 7 % 90));
        rows.push_back(
            Row{{"sleep.start_time", start},
                {"sleep.end_time", start.add(std::chrono::minutes(spansPerNight * 16))}});
    }
    return rows;
}

/// Splits each night into 30 phase spans of 16 minutes, as the sleep adapter does with a
/// hypnogram.
class PhaseSource final : public tavrolo::query_widgets::SleepClockItemsSource
{
public:
    // The view mode is ignored: the same spans come back for each mode. The row must hold
    // sleep.start_time, as nights() provides, because the found value is read directly.
    std::vector<tavrolo::clock_graph::ClockGraphItem>
    clockItemsOfNight(const Row &row, ClockGraphViewMode) const override
    {
        const DateTime start = row.find(u"sleep.start_time")->toDateTime();
        std::vector<tavrolo::clock_graph::ClockGraphItem> spans;
        spans.reserve(spansPerNight);
        for (int i = 0; i < spansPerNight; ++i) {
            // Each span is placed from the night's start and begins where the previous one ended,
            // so there are no gaps or overlaps.
            const DateTime from = start.add(std::chrono::minutes(16 * i));
            const DateTime to = from.add(std::chrono::minutes(16));
            // A span wraps when its two ends fall on different dates. With a 22:00 start, span 7
            // runs from 23:52 to 00:08 and wraps; a span that ends exactly at 00:00 is marked as
            // well.
            spans.push_back(
                tavrolo::clock_graph::ClockGraphRange{.time = from,
                                                      .endTime = to,
                                                      .wrapsAround = from.date() != to.date(),
                                                      .color = phaseColors[i % 4],
                                                      .label = phaseLabels[i % 4]});
        }
        return spans;
    }
};

void BM_YearOfNightsOnThePool(benchmark::State &state)
{
    // The pool, the rows and the source are made before the loop, so starting threads and
    // generating nights are not timed.
    tavrolo::runtime::WorkerPool pool;
    const Rows rows = nights();
    const auto source = std::make_shared<PhaseSource>();
    for (auto _ : state) {
        auto build = tavrolo::bench::blockingWait(
            pool.run(&tavrolo::query_widgets::buildClockGraph,
                     rows,
                     ClockGraphViewMode::SleepPhases,
                     tavrolo::widget_spec::ClockFormat::Hour24,
                     std::shared_ptr<const tavrolo::query_widgets::SleepClockItemsSource>(source)));
        benchmark::DoNotOptimize(build.items.data());
        // Fewer items than one per span means nights went missing, and the run reports an error
        // instead of a plausible time. More items would pass.
        if (build.items.size() < nightCount * spansPerNight)
            state.SkipWithError("nights were lost");
    }
}

// The work happens on pool threads, whose CPU time the library's default main-thread clock doesn't
// count, so wall time is used.
BENCHMARK(BM_YearOfNightsOnThePool)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
