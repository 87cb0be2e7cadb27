// The planning page's reads of planned sessions: the sessions of a shown range filtered from
// the whole stored list, and the link state of every listed session from one grouped query.
#include "bench/support/blocking_wait.h"
#include "config/app_directory.h"
#include "data/database/session_links_table.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace tavrolo::planning {
namespace {

// Fills a store in a temporary folder with planned sessions and times two reads of it: a date
// range query and a link status lookup. The constructor writes all sessions, and links for the
// first of them, before timing starts; the benchmarks then wait for each asynchronous result
// inside the timed loop. The repository and the linking service share one database, so the lookup
// works on the links written there. The sessions are also kept in memory, because the lookup takes
// them as its input.
class PlannedCalendar
{
public:
    explicit PlannedCalendar(int count, int linked)
    {
        // This must come before the first save, so that the stores' work happens in the temporary
        // folder.
        config::setTavroloAppDirectoryOverride(m_folder.path());
        const common::DateTime first = common::DateTime::local(2020, 1, 1, 7);
        // Integer division puts two sessions on each day: i = 0 and 1 fall on 1 January 2020, i =
        // 2 and 3 on 2 January, all at 7:00.
        for (int i = 0; i < count; ++i) {
            PlannedTrainingSession session{
                .id = QStringLiteral("plan-%1").arg(i, 5, 10, QLatin1Char('0')),
                .templateId = QStringLiteral("template-%1").arg(i % 40),
                .scheduledDate = first.addCalendarDays(i / 2),
                .createdDate = first};
            bench::blockingWait(m_repository->savePlannedSession(session));
            // The id is read before the session is moved away below. With linked = 1000,
            // plan-00000 to plan-00999 get a link.
            if (i < linked) {
                (void)bench::blockingWait(m_links->createSessionLink(
                    SessionLink{.plannedSessionId = session.id,
                                .trainingSessionId = QStringLiteral("ride-%1").arg(i)}));
            }
            m_sessions.push_back(std::move(session));
        }
    }

    ~PlannedCalendar()
    {
        // Closed while its files still exist: the folder is the first member, so it is destroyed
        // last.
        m_database->close();
        config::setTavroloAppDirectoryOverride({});
    }

    SqlitePlannedTrainingSessionRepository &repository() { return *m_repository; }

    SessionLinkingService &linking() { return m_linking; }

    [[nodiscard]] const std::vector<PlannedTrainingSession> &sessions() const { return m_sessions; }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<runtime::WorkerPool> m_pool = std::make_shared<runtime::WorkerPool>();
    std::shared_ptr<SqlitePlannedTrainingSessionRepository> m_repository =
        std::make_shared<SqlitePlannedTrainingSessionRepository>(
            m_database, m_folder.path(), m_pool);
    std::shared_ptr<DatabaseSessionLinkRepository> m_links =
        std::make_shared<DatabaseSessionLinkRepository>(m_database);
    runtime::ServiceRegistry m_registry;
    // Declared after the four members its initializer uses, since members are built in order of
    // declaration.
    SessionLinkingService m_linking{m_links, m_repository, m_database, m_registry};
    std::vector<PlannedTrainingSession> m_sessions;
};

// A month of the calendar out of 5,000 stored sessions: the load and the day filter.
void BM_MonthOfFiveThousandPlannedSessions(benchmark::State &state)
{
    PlannedCalendar calendar(5000, 0);
    const common::DateTime start = common::DateTime::local(2022, 3, 1, 18);
    const common::DateTime end = common::DateTime::local(2022, 3, 31, 8);
    for (auto _ : state) {
        auto month =
            bench::blockingWait(calendar.repository().getPlannedSessionsForDateRange(start, end));
        // 1 March 2022 is day 790 of the calendar and 31 March day 820, so the month holds i =
        // 1580 to 1641, which is 62. The sessions of 1 March at 7:00 count although the range
        // starts at 18:00: whole days are expected, not exact times.
        if (month.size() != 62)
            state.SkipWithError("the month did not hold two sessions a day");
        benchmark::DoNotOptimize(month);
    }
}

BENCHMARK(BM_MonthOfFiveThousandPlannedSessions)->Unit(benchmark::kMillisecond)->UseRealTime();

// The link state of 2,000 listed sessions, half of them linked.
void BM_LinkStatusOfTwoThousandPlannedSessions(benchmark::State &state)
{
    PlannedCalendar calendar(2000, 1000);
    for (auto _ : state) {
        auto statuses =
            bench::blockingWait(calendar.linking().getSessionLinkingStatus(calendar.sessions()));
        // The size shows that unlinked sessions are listed too, and plan-00000 is one of those
        // that got a link.
        if (statuses.size() != 2000 || !statuses.value(QStringLiteral("plan-00000")).isLinked)
            state.SkipWithError("the status map is not whole");
        benchmark::DoNotOptimize(statuses);
    }
}

BENCHMARK(BM_LinkStatusOfTwoThousandPlannedSessions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrolo::planning
