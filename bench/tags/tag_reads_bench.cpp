// The joined tag read of a metric query over many sessions: the tags of 5,000 sessions among
// 20,000 stored assignments of 40 catalogue tags, in one select.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "features/tags/data/sqlite_tag_repository.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;

// The read asks for ids up to s9998, so with fewer sessions some of them would match no
// assignment.
constexpr int sessionCount = 10'000;
constexpr int assignmentCount = 20'000;
constexpr int catalogueCount = 40;

struct StoreTags
{
    void operator()(database::Session &session) const
    {
        // The catalogue goes in first, so the tag ids that the assignments name are already
        // stored.
        for (int i = 0; i < catalogueCount; ++i)
            session.insert(database::AbstractTag{QStringLiteral("t%1").arg(i),
                                                 QStringLiteral("type_%1").arg(i),
                                                 QStringLiteral("Tag %1").arg(i),
                                                 QStringLiteral("tavrolo"),
                                                 QStringLiteral("#FF808080")});
        const common::DateTime first = common::DateTime::local(2016, 1, 1);
        for (int i = 0; i < assignmentCount; ++i) {
            // The days wrap after 3,650, so assignment 3,650 falls on the first day again.
            const common::DateTime day = first.addCalendarDays(i % 3650);
            // Each session gets two assignments, i and i + 10,000. As 10,000 is a multiple of 40,
            // both carry the same tag: s7 gets t7 twice, on different days.
            session.insert(database::Tag{QStringLiteral("a%1").arg(i),
                                         QStringLiteral("t%1").arg(i % catalogueCount),
                                         day,
                                         day,
                                         day,
                                         day,
                                         QStringLiteral("s%1").arg(i % sessionCount),
                                         std::nullopt,
                                         QStringLiteral("tavrolo")});
        }
    }
};

void tagsOfFiveThousandSessions(benchmark::State &state)
{
    // Declared outside the inner block, so that the database opens in this folder and is released
    // before the folder goes.
    const tavrolo::testing::TempAppFolder folder;
    {
        const auto database = std::make_shared<database::TavroloDatabase>();
        // One transaction holds every insert, which spares SQLite a commit per row. The filling is
        // done before the timed loop.
        bench::blockingWait(database->transaction(StoreTags{}));
        tags::SqliteTagRepository repository(database);
        QStringList ids;
        // Every second session is asked for, s0 to s9998, which matches 10,000 of the 20,000
        // assignments.
        for (int i = 0; i < 5'000; ++i)
            ids << QStringLiteral("s%1").arg(i * 2);
        std::size_t found = 0;
        for (auto _ : state)
            found = bench::blockingWait(repository.getTagsForSessions(ids)).size();
        state.counters["tags"] = static_cast<double>(found);
        database->close();
    }
}

// Wall time is used because blockingWait may sleep in the event loop, and this thread's processor
// time would leave out work done on other threads.
BENCHMARK(tagsOfFiveThousandSessions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
