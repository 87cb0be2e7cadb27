// A training block of 100 planned sessions imported through the planning state with both
// exports off: the whole import, and the longest stall of the event loop while it runs.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/planning/state/planning_state.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "tests/features/planning/state/planning_state_services.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace tavrolo::planning {
namespace {

// Imports training blocks through a planning state over real stores and measures both the total
// time and how long the event loop is held. The fixture stores one template, builds the state with
// default settings and refreshes it; each iteration then imports a block that refers to that
// template. All iterations share the fixture, so the stored sessions add up and each block is
// placed on dates of its own. A timer running beside the import records the gaps between its
// ticks.
class BlockImport
{
public:
    BlockImport()
    {
        config::setTavroloAppDirectoryOverride(m_folder.path());
        // Saved before the state refreshes, under the id that every block names.
        bench::blockingWait(
            m_templates->saveTemplate(TrainingSessionTemplate{.id = QStringLiteral("easy"),
                                                              .title = QStringLiteral("Easy run"),
                                                              .workoutType = WorkoutType::run}));
        PlanningStateServices services =
            testing::servicesOverStores(m_templates, m_sessions, m_linking);
        // Replaces the settings loader with one that gives the defaults. The lambda captures
        // nothing, which matters for a coroutine: captures live in the lambda object and not in
        // the coroutine's frame.
        services.loadSettings = []() -> QCoro::Task<PlanningSettings> {
            co_return PlanningSettings{};
        };
        services.appDirectory = [path = m_folder.path()] { return path; };
        // A plain pointer, so the registry has to outlive the state; it does, as the state is the
        // last member and is also reset in the destructor.
        services.registry = &m_registry;
        m_state = std::make_unique<PlanningState>(std::move(services));
        bench::blockingWait(m_state->refresh());
    }

    ~BlockImport()
    {
        // The state goes first, while the database it works on is still open.
        m_state->dispose();
        m_state.reset();
        m_database->close();
        config::setTavroloAppDirectoryOverride({});
    }

    PlanningState &state() { return *m_state; }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<runtime::WorkerPool> m_pool = std::make_shared<runtime::WorkerPool>();
    std::shared_ptr<SqliteTrainingSessionTemplateRepository> m_templates =
        std::make_shared<SqliteTrainingSessionTemplateRepository>(
            m_database, m_folder.path(), m_pool);
    std::shared_ptr<SqlitePlannedTrainingSessionRepository> m_sessions =
        std::make_shared<SqlitePlannedTrainingSessionRepository>(
            m_database, m_folder.path(), m_pool);
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<SessionLinkingService> m_linking = std::make_shared<SessionLinkingService>(
        std::make_shared<DatabaseSessionLinkRepository>(m_database),
        m_sessions,
        m_database,
        m_registry);
    std::unique_ptr<PlanningState> m_state;
};

// Ten weeks of weekdays, two sessions a day: 100 sessions.
TrainingBlock hundredSessions(int round)
{
    // 7 January 2030 is a Monday. Each round moves the start by 70 days, the length of a block, so
    // round 1 starts on Monday 18 March and no two rounds overlap.
    return {.startDate = common::DateTime::local(2030, 1, 7).addCalendarDays(7 * 10 * round),
            .weeks = 10,
            .sessionsPerDay = 2,
            .schedulePattern = BlockSchedulePattern::weekdaysOnly,
            .templateIds = {QStringLiteral("easy")}};
}

// Wraps the import in a task without a result and hands the count back through a reference. The
// block is taken by value so that the coroutine owns it; the two references stay valid because the
// caller blocks until the task is done.
QCoro::Task<void> importInto(PlanningState &state, TrainingBlock block, int &stored)
{
    auto import = state.importTrainingBlockToPlanning(std::move(block));
    stored = co_await std::move(import);
}

void BM_ImportHundredSessionBlockWithExportsOff(benchmark::State &state)
{
    BlockImport fixture;
    int round = 0;
    qint64 longestStall = 0;
    for (auto _ : state) {
        // A timer that should fire every 5 ms: the widest gap between its ticks is the
        // longest time the event loop was held.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 stall = 0;
        QTimer ticker;
        ticker.setInterval(5);
        // restart() returns the time since the last tick and starts the next gap in one call. A
        // free loop therefore still shows about 5 ms.
        QObject::connect(
            &ticker, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart()); });
        ticker.start();
        int stored = 0;
        bench::blockingWait(importInto(fixture.state(), hundredSessions(round++), stored));
        ticker.stop();
        // Counts the gap after the last tick. With ticks at 5 and 10 ms and an import that then
        // holds the loop until it ends at 40 ms, the ticks give 5 and only this line finds the 30.
        stall = std::max(stall, sinceTick.elapsed());
        longestStall = std::max(longestStall, stall);
        if (stored != 100)
            state.SkipWithError("the block did not store 100 sessions");
    }
    state.counters["longest_stall_ms"] = double(longestStall);
}

// The fixed count also limits the growth of the shared store: five iterations leave 500 sessions.
BENCHMARK(BM_ImportHundredSessionBlockWithExportsOff)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
} // namespace tavrolo::planning

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
