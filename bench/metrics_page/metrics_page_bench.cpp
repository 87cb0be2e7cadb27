/*
 * Times how much CPU time the calling thread spends on refreshing the data of a metrics page. The
 * page controller sends its queries to an in-memory engine through an injected function, and the
 * worker pool it may use comes from the registry. One refresh runs before the loop; in the loop
 * each refresh is waited for between two readings of the thread's CPU clock, and the difference is
 * handed over as the iteration's time. After the loop the page's graph data is counted, so that
 * the report shows how much data a refresh left.
 */
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "ui_kit/chart_core/row_json.h"

#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>

namespace {

using tavrolo::metric_query::MetricQueryParameters;
using tavrolo::metric_query::Rows;
using tavrolo::metrics_page::MetricsPageController;

constexpr int graphCount = 6;
constexpr int seriesPerGraph = 3;
constexpr int years = 10;

// This clock counts only the calling thread's CPU time: work on other threads and time spent
// blocked stay out. Two readings can be subtracted only when both come from the same thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Daily rows of every metric a query names over its range, made once per metric list: the
/// engine's own cost is not what is measured.
class FakeEngine
{
public:
    QCoro::Task<Rows> answer(MetricQueryParameters parameters)
    {
        // The range is not part of the key, so the first range asked for a metric list fixes its
        // rows. The page's range must therefore stay unchanged while one engine serves it.
        const QString key = parameters.metrics.join(u',');
        auto found = m_answers.find(key);
        if (found == m_answers.end())
            found = m_answers.emplace(key, make(parameters)).first;
        // g++ 12 moves from the expression of a co_return: a copy leaves the cache whole.
        Rows copy = found->second;
        co_return copy;
    }

private:
    static Rows make(const MetricQueryParameters &parameters)
    {
        Rows rows;
        int day = 0;
        // Both end days are included: 1 to 3 January gives three rows. An end before the start
        // gives none.
        for (QDate date = parameters.range.start.date(); date <= parameters.range.end.date();
             date = date.addDays(1), ++day) {
            tavrolo::widget_spec::Json json = {{"date", date.toString(Qt::ISODate).toStdString()}};
            // Values stay within 50 to 89 and depend on the name's length, not its text. For the
            // 17 characters of "training.metric_4", day 0 gives 50 + 17 = 67 and day 4 gives 50 +
            // 45 % 40 = 55.
            for (const QString &metric : parameters.metrics)
                json[metric.toStdString()] = 50 + (day * 7 + metric.size()) % 40;
            rows.push_back(tavrolo::chart_core::rowFromJson(json));
        }
        return rows;
    }

    std::map<QString, Rows> m_answers;
};

// A page of 6 graphs of 3 series each over 10 years of daily rows refreshed after a change of
// the page's range: the UI thread's own CPU time (queries answered at once, large series
// processed on the worker pool). Target 30 ms.
void BM_PageOfSixGraphsRefreshes(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry registry;
    registry.put(std::make_shared<tavrolo::runtime::WorkerPool>());
    auto engine = std::make_shared<FakeEngine>();
    MetricsPageController::Dependencies dependencies;
    // The function holds its own reference to the engine, which keeps the engine and its stored
    // answers alive as long as the page can query.
    dependencies.query = [engine](MetricQueryParameters parameters) {
        return engine->answer(std::move(parameters));
    };
    dependencies.preferences = std::make_shared<tavrolo::platform::InMemoryPreferencesStore>();
    auto page = std::make_shared<MetricsPageController>(registry, dependencies);
    const auto end = tavrolo::common::DateTime::now();
    page->pageTimeRange.set(tavrolo::widget_spec::TavroloTimeRange::fromDateTimeRange(
        {end.subtract(std::chrono::days(365 * years)), end}));
    // The graph that a new page starts with is taken out, so that only the graphs added below are
    // refreshed and counted.
    page->removeGraph(page->graphConfigurations().front().id);
    for (int g = 0; g < graphCount; ++g) {
        auto graph = tavrolo::metrics_page::newPageGraph(g);
        for (int s = 0; s < seriesPerGraph; ++s) {
            auto series = tavrolo::metrics_page::newPageSeries();
            // Numbers run from 0 to 17 without a repeat: graph 2, series 1 gets 2 * 3 + 1 = 7. No
            // two series share a metric.
            series.metric = QStringLiteral("training.metric_%1").arg(g * seriesPerGraph + s);
            series.name = series.metric;
            graph.metrics.push_back(series);
        }
        page->onChangeGraphChanged(graph);
    }
    // Rows that the engine makes on first demand are made here, outside the timed loop.
    tavrolo::bench::blockingWait(page->updateData());
    for (auto _ : state) {
        const double before = threadSeconds();
        tavrolo::bench::blockingWait(page->updateData());
        state.SetIterationTime(threadSeconds() - before);
    }
    std::size_t points = 0;
    std::size_t series = 0;
    std::size_t rows = 0;
    for (const auto &[id, list] : page->graphData()) {
        series += list.size();
        for (const auto &each : list) {
            points += each.seriesData.size();
            rows += each.data.size();
        }
    }
    state.counters["series"] = static_cast<double>(series);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["points"] = static_cast<double>(points);
    state.counters["graphs"] = static_cast<double>(page->graphData().size());
    // The page was built on this registry, so this reference to it is released before the services
    // are deleted.
    page.reset();
    registry.deleteAll();
}

} // namespace

// Manual time makes the report use the seconds given to SetIterationTime instead of the library's
// own clock.
BENCHMARK(BM_PageOfSixGraphsRefreshes)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
