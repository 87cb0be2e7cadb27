// Dashboard storage: loading 50 dashboards of 20 widgets each (target: at most 20 ms), and the
// one-time import of 100 legacy JSON files (target: at most 200 ms).
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/dashboard/premade_dashboards.h"
#include "features/dashboard/sqlite_dashboard_repository.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace tavrolo::dashboard {
namespace {

// Bridges a coroutine to plain code: it awaits the task and puts the value into the caller's
// optional. The optional becoming filled is also the signal that the task is over, so `result` has
// to outlive this coroutine.
template<typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T> &result)
{
    result.emplace(co_await std::move(task));
}

// A void task has no value whose arrival could be watched, so a separate flag marks the end.
QCoro::Task<void> captureVoid(QCoro::Task<void> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

// Blocks until the task has finished, turning the event loop meanwhile so that resumptions posted
// to this thread are delivered. QCoro tasks start at once, so a task that finishes without
// suspending fills `result` before the loop is reached.
template<typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto runner = capture(std::move(task), result);
    while (!result) {
        // The call returns when no events are pending or after about 1 ms, so `result` is looked
        // at again between short turns.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return std::move(*result);
}

void run(QCoro::Task<void> task)
{
    bool done = false;
    auto runner = captureVoid(std::move(task), done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

/// Twenty widgets from the premade templates: charts, tables, maps, cards.
std::vector<widget_spec::TavroloWidgetSpecV2> twentyWidgets()
{
    // Takes widgets in template order and stops adding at 20, though the loops still walk the
    // rest. If the templates held fewer, the list would be shorter.
    std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
    for (auto &premade : getPremadeDashboards(l10n::AppLocalizations::english(),
                                              QStringLiteral("garmin"),
                                              QStringLiteral("garmin"))) {
        for (auto &widget : premade.widgets) {
            if (widgets.size() < 20) {
                widgets.push_back(std::move(widget));
            }
        }
    }
    return widgets;
}

// Index 7 gives the name "Dashboard 7" and the id "dashboard-7", so dashboards of one set do not
// collide.
Dashboard benchDashboard(int index)
{
    Dashboard dashboard;
    dashboard.name = QStringLiteral("Dashboard %1").arg(index);
    dashboard.id = QStringLiteral("dashboard-%1").arg(index);
    dashboard.widgets = twentyWidgets();
    return dashboard;
}

/// A fresh application folder and an opened database, with the worker pool the application
/// registers at start-up.
struct BenchStore
{
    // The pool goes into the process-wide registry and the destructor takes it out again, so only
    // one BenchStore should exist at a time.
    BenchStore()
    {
        runtime::ServiceRegistry::instance().put<runtime::WorkerPool>(
            std::make_shared<runtime::WorkerPool>());
        database = std::make_shared<database::TavroloDatabase>();
        // Awaiting a trivial select here gets the opening over with before a benchmark starts
        // timing.
        run(database->customSelect(QStringLiteral("SELECT 1")));
    }

    ~BenchStore()
    {
        (void)runtime::ServiceRegistry::instance().remove<runtime::WorkerPool>();
        database->close();
    }

    // Declared before the database so that the folder exists when the constructor body opens it,
    // and is destroyed after it.
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database;
};

void BM_Load50DashboardsOf20Widgets(benchmark::State &state)
{
    BenchStore store;
    SqliteDashboardRepository repository(store.folder.path(), store.database);
    std::vector<Dashboard> dashboards;
    for (int i = 0; i < 50; ++i) {
        dashboards.push_back(benchDashboard(i));
    }
    // Saving is setup and stays outside the loop; a round times loading alone.
    run(repository.saveDashboards(std::move(dashboards)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(run(repository.loadDashboards()));
    }
}

// Wall time is used because work done on other threads would not show in the CPU time of the
// thread that waits in run().
BENCHMARK(BM_Load50DashboardsOf20Widgets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The import happens once per store, so each round builds a new store and new files with the timer
// paused. No dashboard written here is called "none", so the timed lookup adds little to the
// import itself.
void BM_LegacyImportOf100Files(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that closing the database and removing the folder can happen while
        // the timer is paused.
        auto store = std::make_unique<BenchStore>();
        const QString legacy = QDir(store->folder.path()).filePath(QStringLiteral("dashboards"));
        QDir().mkpath(legacy);
        for (int i = 0; i < 100; ++i) {
            QFile file(QDir(legacy).filePath(QStringLiteral("d%1.json").arg(i)));
            file.open(QIODevice::WriteOnly);
            file.write(benchDashboard(i).toJson().toUtf8());
        }
        SqliteDashboardRepository repository(store->folder.path(), store->database);
        state.ResumeTiming();
        // The first operation runs the import.
        benchmark::DoNotOptimize(run(repository.getDashboardByName(QStringLiteral("none"))));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LegacyImportOf100Files)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrolo::dashboard

// run() turns the Qt event loop, which needs an application object to exist.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
