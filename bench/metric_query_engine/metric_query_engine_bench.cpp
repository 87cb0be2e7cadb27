// The metric query engine over ten years of sessions (day combining and a weekly sum, cold and
// from the cache) and the generic search over ten years of stored sessions. The engine over
// rows held in memory is the engine's own work; its queries over the stored sessions and the
// search are the application's roads, in the stores and over the services of its own
// start-up.
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/shared_fixture.h"
#include "bench/support/timed_answers.h"
#include "config/app_directory.h"
#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/tavrolo_database.h"
#include "data/search/generic_search.h"
#include "runtime/service_registry.h"
#include "tests/support/temp_app_folder.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace tavrolo;
using common::DateTime;
using metric_query_engine::DomainFetchRequest;
using metric_query_engine::FetchedItem;
using metric_query_engine::MetricQueryParameters;

constexpr int sessionCount = 5'000;
// Ten years of sessions: one every 17.5 hours.
constexpr std::int64_t spacingSeconds = 63'000;

// Made on first use: local times need the time zone, which is not ready during static set-up.
DateTime firstStart()
{
    return DateTime::local(2015, 1, 1, 8);
}

const QStringList variables{QStringLiteral("training.distance"),
                            QStringLiteral("training.duration"),
                            QStringLiteral("training.hr_average"),
                            QStringLiteral("training.speed_average"),
                            QStringLiteral("training.calories"),
                            QStringLiteral("training.cardio_load")};

class TenYears final : public metric_query_engine::MetricDomainSource
{
public:
    TenYears()
    {
        for (int i = 0; i < sessionCount; ++i) {
            metric_query::Row row;
            row.append(QStringLiteral("id"), QStringLiteral("s%1").arg(i));
            row.append(QStringLiteral("start_time"),
                       firstStart().add(std::chrono::seconds(i * spacingSeconds)));
            row.append(QStringLiteral("integration"), QStringLiteral("garmin"));
            row.append(QStringLiteral("domainType"), QStringLiteral("training"));
            for (const QString &variable : variables)
                row.append(variable, 10.0 + i % 7);
            m_rows.emplace_back(std::move(row));
        }
    }

    QCoro::Task<std::vector<FetchedItem>> fetch(DomainFetchRequest) override
    {
        // A copy: co_return of a named member may move from it.
        co_return std::vector<FetchedItem>(m_rows);
    }

private:
    std::vector<FetchedItem> m_rows;
};

MetricQueryParameters tenYearQuery(bool weeklySum)
{
    MetricQueryParameters parameters;
    parameters.metrics = variables;
    parameters.range = {firstStart().startOfDay(),
                        firstStart().add(std::chrono::seconds(sessionCount * spacingSeconds))};
    if (weeklySum) {
        parameters.rollupType = metric_query::RollupType::Sum;
        parameters.rollupTimeframe = metric_query::RollupTimeframe::Week;
    }
    return parameters;
}

metric_query::Rows query(MetricQueryParameters parameters, runtime::ServiceRegistry &registry)
{
    // Passed on as a named value: GCC loses a temporary aggregate handed straight to a
    // coroutine.
    return bench::blockingWait(
        metric_query_engine::tavroloMetricQuery(std::move(parameters), registry));
}

// The engine's own work: the rows come from memory, no cache.
void queryCold(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    registry.put<metric_query_engine::MetricDomainSource>(std::make_shared<TenYears>(),
                                                          QStringLiteral("training"));
    const bool weeklySum = state.range(0) != 0;
    std::size_t count = 0;
    for (auto _ : state) {
        const auto rows = query(tenYearQuery(weeklySum), registry);
        count = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(count);
}

BENCHMARK(queryCold)
    ->Name("MetricQuery/10years/cold")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void queryCacheHit(benchmark::State &state)
{
    runtime::ServiceRegistry registry;
    registry.put<metric_query_engine::MetricDomainSource>(std::make_shared<TenYears>(),
                                                          QStringLiteral("training"));
    registry.put<metric_query::MetricQueryCache>(
        std::make_shared<metric_query::MetricQueryCache>());
    query(tenYearQuery(true), registry);
    for (auto _ : state) {
        const auto rows = query(tenYearQuery(true), registry);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(queryCacheHit)
    ->Name("MetricQuery/10years/cacheHit")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The application's composition over a new application folder, its relational store holding
/// the ten years of sessions with the six variables' values of the rows above.
struct Store
{
    Store()
    {
        app = std::make_unique<bench::AppComposition>();
        database::TavroloDatabase &database = app->database();
        const QStringList metricColumns{QStringLiteral("total_distance"),
                                        QStringLiteral("duration_seconds"),
                                        QStringLiteral("hr_average"),
                                        QStringLiteral("speed_avg"),
                                        QStringLiteral("calories_total"),
                                        QStringLiteral("polar_cardio_load")};
        const auto columns = bench::blockingWait(
            database.customSelect(QStringLiteral("PRAGMA table_info(training_sessions)")));
        QStringList names;
        QStringList values;
        for (const auto &column : columns) {
            const auto name = std::get<QString>(column.value(QStringLiteral("name")));
            if (name == u"id" || name == u"type" || name == u"integration" || name == u"start_time"
                || metricColumns.contains(name)
                || std::get<std::int64_t>(column.value(QStringLiteral("notnull"))) == 0)
                continue;
            names << name;
            values << QStringLiteral("0");
        }
        for (const QString &name : metricColumns) {
            names << name;
            values << QStringLiteral("10 + i % 7");
        }
        bench::blockingWait(database.customStatement(QStringLiteral("PRAGMA foreign_keys = OFF")));
        bench::blockingWait(database.customStatement(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ")
                + QString::number(sessionCount - 1)
                + QStringLiteral(
                    ") INSERT INTO training_sessions (id, type, integration, start_time, ")
                + names.join(u", ")
                + QStringLiteral(") SELECT 's' || i, CASE i % 3 WHEN 0 THEN 'Running' WHEN 1 THEN "
                                 "'Cycling' ELSE 'Swimming' END, 'garmin', ?")
                + QStringLiteral(" + i * ") + QString::number(spacingSeconds) + u", "
                + values.join(u", ") + QStringLiteral(" FROM n"),
            {firstStart().microsecondsSinceEpoch() / 1'000'000}));
    }

    ~Store()
    {
        // The stores close before their folder goes.
        app.reset();
    }

    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    tavrolo::testing::TempAppFolder folder;
    std::unique_ptr<bench::AppComposition> app;
};

Store &store()
{
    return bench::sharedFixture<Store>();
}

// The queries above over the stored sessions, through the training source and the cache that
// the application registers; the cache is emptied before each query, so that each is computed.
void queryStored(benchmark::State &state)
{
    runtime::ServiceRegistry &registry = store().app->registry();
    const bool weeklySum = state.range(0) != 0;
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        metric_query::invalidateMetricQueryCache(registry);
        state.ResumeTiming();
        const auto rows = query(tenYearQuery(weeklySum), registry);
        count = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(count);
}

BENCHMARK(queryStored)
    ->Name("MetricQuery/10years/stored")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void searchTenYears(benchmark::State &state)
{
    database::TavroloDatabase &database = store().app->database();
    bench::timeAnswers(state, "results", [&database] {
        return search::performGenericSearch(database, QStringLiteral("run"));
    });
}

BENCHMARK(searchTenYears)
    ->Name("GenericSearch/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(
        argc, argv, [] { tavrolo::bench::dropSharedFixture<Store>(); });
}
