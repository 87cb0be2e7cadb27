// The global search's mention list (one domain, 8 hits, tags on) over 10,000 sessions and
// 5,000 tag assignments, and a year of Apple Health activity rows with the heart-rate
// statistics of each day (a sample every 5 minutes). File-backed stores.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/stored_sessions.h"
#include "config/app_directory.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/devices_table.h"
#include "data/database/session.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/period/hr_samples.h"
#include "features/integrations/apple_health/apple_health_metric_queries.h"
#include "features/search/global_search.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo;
using common::DateTime;

// Fills new stores in a temporary application folder with generated rows, then times one query
// over them. Each benchmark writes its data through blockingWait before the timed loop, so that
// the loop holds only the query and the wait for its result. The rows are computed from loop
// counters and firstDay, which makes the data the same in every run. The size of the last result
// is reported as a counter, which shows whether the query found what it was meant to find.
constexpr int sessionCount = 10'000;
// Assignment i names session i * 2, so the last one names session-9998. Keep this at no more than
// half of sessionCount, or the names run past the session count.
constexpr int assignmentCount = 5'000;
// The number of matches depends on this: "Block 1" is contained in Block 1 and Block 10 to Block
// 19, and each tag has 5,000 / 40 = 125 assignments, which gives 11 * 125 = 1,375.
constexpr int catalogueCount = 40;
// Day zero of the tag assignments, the activity rows and the heart-rate samples, and the start of
// the queried range; the activity query finds its rows because all of them count from here.
const DateTime firstDay = DateTime::local(2016, 1, 1);

struct StoreSessionsAndTags
{
    void operator()(database::Session &session) const
    {
        bench::insertSessionsEveryEightHours(session, sessionCount);
        for (int i = 0; i < catalogueCount; ++i)
            session.insert(database::AbstractTag{QStringLiteral("t%1").arg(i),
                                                 QStringLiteral("type_%1").arg(i),
                                                 QStringLiteral("Block %1").arg(i),
                                                 QStringLiteral("tavrolo"),
                                                 QStringLiteral("#FF808080")});
        for (int i = 0; i < assignmentCount; ++i) {
            // Days repeat after 3,000, so the first 2,000 days carry two assignments. As 3,000 is
            // a multiple of 40, both have the same tag but different sessions: assignments 0 and
            // 3000 are both t0 on firstDay, for session-0 and session-6000.
            const DateTime day = firstDay.addCalendarDays(i % 3000);
            session.insert(database::Tag{QStringLiteral("a%1").arg(i),
                                         QStringLiteral("t%1").arg(i % catalogueCount),
                                         day,
                                         day.add(std::chrono::hours(2)),
                                         day,
                                         day,
                                         QStringLiteral("session-%1").arg(i * 2),
                                         std::nullopt,
                                         QStringLiteral("tavrolo")});
        }
    }
};

void mentionSearchWithTags(benchmark::State &state)
{
    // Declared outside the block below, so that the folder is destroyed only after the database in
    // it has been closed and released.
    const tavrolo::testing::TempAppFolder folder;
    {
        const auto database = std::make_shared<database::TavroloDatabase>();
        bench::blockingWait(database->transaction(StoreSessionsAndTags{}));
        std::size_t hits = 0;
        for (auto _ : state) {
            // "Block 1" names 11 of the 40 tags: about 1,400 matching assignments.
            const global_search::SearchResultSet set =
                bench::blockingWait(global_search::TavroloSearchQuery::search(
                    database,
                    global_search::SearchRepositories{},
                    {.domains = std::set{global_search::SearchDomain::training},
                     .includeTags = true,
                     .limit = 8},
                    QStringLiteral("Block 1")));
            hits = set.allResults().size();
        }
        state.counters["hits"] = static_cast<double>(hits);
        database->close();
    }
}

// One activity row a day for 365 days. Only the id, the day and the timestamp differ; the other
// columns are constants in the statement.
struct StoreActivityYear
{
    void operator()(database::Session &session) const
    {
        for (int i = 0; i < 365; ++i) {
            const DateTime day = firstDay.addCalendarDays(i);
            // The three bound values follow the order of the placeholders: id, day as ISO text,
            // date as seconds since the epoch. Row day-31 has the day 2016-02-01.
            session.execute(
                QStringLiteral("INSERT INTO apple_health_activities (id, day, date, steps, "
                               "active_energy_burned, basal_energy_burned, source_devices, "
                               "source_name) VALUES (?, ?, ?, 9000, 500.5, 1600.5, 'watch', "
                               "'Watch')"),
                {QStringLiteral("day-%1").arg(i),
                 day.date().toString(Qt::ISODate),
                 day.secondsSinceEpoch()});
        }
    }
};

// The store is taken by value, so the coroutine holds its own reference while it is suspended.
QCoro::Task<void> storeYearOfHeartRate(std::shared_ptr<samplestore::DuckDBService> store)
{
    std::vector<samplestore::ContinuousHrData> days;
    for (int i = 0; i < 365; ++i) {
        const DateTime day = firstDay.addCalendarDays(i);
        std::map<DateTime, int> samples;
        // 288 samples a day, 105,120 in all. The values climb from 55 to 110 in steps of 5 and
        // start again each hour, so every day has the same minimum, maximum and average (82.5).
        for (int minute = 0; minute < 24 * 60; minute += 5)
            samples.emplace(day.add(std::chrono::minutes(minute)), 55 + minute % 60);
        days.emplace_back(std::move(samples), day, QStringLiteral("apple_health"));
    }
    // The whole year goes over in one call, with the vector moved and not copied.
    co_await samplestore::saveHrSamples(std::move(store), std::move(days));
}

void appleHealthActivityYearWithHeartRate(benchmark::State &state)
{
    const tavrolo::testing::TempAppFolder folder;
    {
        const auto database = std::make_shared<database::TavroloDatabase>();
        const auto store = std::make_shared<samplestore::DuckDBService>();
        // The sample store is initialised, and waited for, before anything is saved to it.
        bench::blockingWait(store->initialize());
        bench::blockingWait(database->transaction(StoreActivityYear{}));
        bench::blockingWait(storeYearOfHeartRate(store));
        const QStringList variables{QStringLiteral("activity.steps"),
                                    QStringLiteral("activity.calories_total"),
                                    QStringLiteral("activity.daily_hr_average"),
                                    QStringLiteral("activity.daily_hr_max"),
                                    QStringLiteral("activity.daily_hr_min"),
                                    QStringLiteral("activity.hr_sample_count")};
        std::size_t rows = 0;
        for (auto _ : state) {
            // The range ends on the last stored day: 364 days after 1 January 2016 is 30 December,
            // as 2016 is a leap year.
            rows = bench::blockingWait(apple_health::queryAppleHealthData(
                                           {.database = database, .sampleStore = store},
                                           firstDay,
                                           firstDay.addCalendarDays(364),
                                           variables))
                       .size();
        }
        state.counters["rows"] = static_cast<double>(rows);
        // Both stores are closed before the block ends and the folder goes; this close is
        // asynchronous and has to be waited for.
        bench::blockingWait(store->close());
        database->close();
    }
}

// Wall time is used because the thread spends part of a query blocked, and its CPU time would
// leave out waiting and work done on other threads.
BENCHMARK(mentionSearchWithTags)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(appleHealthActivityYearWithHeartRate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
