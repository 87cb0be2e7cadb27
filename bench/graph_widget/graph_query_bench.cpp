#include "bench/support/blocking_wait.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "tests/screens/common_components/graph/fake_metric_query.h"
#include "tests/support/scoped_time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using tavrolo::metric_query::MetricQueryParameters;
using tavrolo::metric_query::Rows;
using tavrolo::testing::FakeMetricQueryEngine;
using tavrolo::widget_spec::QueryMetric;
using tavrolo::widget_spec::TavroloWidgetSpecV2;

constexpr int graphSeries = 6;
constexpr int daysOfRows = 3650;

// The fake's answer is built once, so the measured time is the controller's, not the fake's.
QCoro::Task<Rows> answerOnce(std::shared_ptr<FakeMetricQueryEngine> engine,
                             std::shared_ptr<std::optional<Rows>> answer,
                             MetricQueryParameters parameters)
{
    if (!*answer)
        *answer = engine->rowsFor(parameters);
    // co_return moves from what it is given; a copy is cheap, as rows share their entries.
    Rows copy = **answer;
    co_return copy;
}

// Six daily series over ten years, all on the graph's own range and filters (one shared query).
TavroloWidgetSpecV2 tenYearGraph(const FakeMetricQueryEngine &engine)
{
    tavrolo::widget_spec::MetricsQueryData query;
    for (int i = 0; i < graphSeries; ++i) {
        const QString name = QStringLiteral("metric%1").arg(i);
        query.metrics.push_back(QueryMetric{.key = name, .metric = name});
    }
    query.timeRange = tavrolo::widget_spec::TavroloTimeRange::fromDateTimeRange(
        {engine.firstDay, engine.firstDay.add(std::chrono::hours(24 * daysOfRows))});
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("graph"),
         .data = std::move(query),
         .presentation = tavrolo::widget_spec::ChartPresentation{}});
}

// One fetch of a graph of 6 series × 3,650 rows; the series are processed in the worker pool.
// The CPU column is the UI thread's time. Target 20 ms.
void BM_GraphRunSixSeriesTenYears(benchmark::State &state)
{
    auto engine = std::make_shared<FakeMetricQueryEngine>();
    engine->rowCount = daysOfRows;
    engine->dayCycle = daysOfRows;
    // A fixed today at the end of the ten years.
    const tavrolo::testing::ScopedNow now{
        engine->firstDay.add(std::chrono::hours(24 * daysOfRows))};
    tavrolo::runtime::ServiceRegistry registry;
    registry.put(std::make_shared<tavrolo::runtime::WorkerPool>());
    // The series go through the default processing: in the pool above 2,000 rows.
    tavrolo::graph::GraphQueryServices services;
    services.query = [engine,
                      answer = std::make_shared<std::optional<Rows>>()](MetricQueryParameters p) {
        return answerOnce(engine, answer, std::move(p));
    };
    const TavroloWidgetSpecV2 spec = tenYearGraph(*engine);
    tavrolo::graph::GraphWithDataQueryController controller(spec, registry, std::move(services));
    tavrolo::bench::blockingWait(controller.updateWidget(spec, {.refetch = false}));
    for (auto _ : state) {
        tavrolo::bench::blockingWait(controller.fetchData());
        if (controller.seriesData.value().size() != graphSeries)
            state.SkipWithError("the run published no series");
    }
    std::size_t points = 0;
    for (const auto &series : controller.seriesData.value())
        points += series.seriesData.size();
    if (points != std::size_t{graphSeries} * daysOfRows)
        state.SkipWithError("the run did not publish every row");
}

} // namespace

BENCHMARK(BM_GraphRunSixSeriesTenYears)->Unit(benchmark::kMillisecond);
