// The sleep explorer's costs: filtering a long list of nights per keystroke (and making its
// search texts when the list changes), and loading the workbench records of ten nights with
// their sample series.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "screens/explorer/sleep/sleep_explorer_texts.h"
#include "screens/explorer/sleep/sleep_workbench_data.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using common::DateTime;

// 5,000 nights of four providers, one a day, grouped by month newest first.
explorer::SleepMonthGroups fiveThousandNights()
{
    const char *providers[] = {"oura", "polar", "garmin", "apple_health"};
    explorer::SleepMonthGroups groups;
    for (int day = 0; day < 5000; ++day) {
        sleep::SleepSessionSearchResult night;
        night.id = QStringLiteral("n%1").arg(day);
        night.integration = QString::fromLatin1(providers[day % 4]);
        night.date = DateTime::local(2024, 12, 31).addCalendarDays(-day);
        night.duration = 25000;
        const QString key = explorer::sleepMonthKey(night.date);
        if (groups.empty() || groups.back().first != key)
            groups.push_back({key, {}});
        groups.back().second.push_back(std::move(night));
    }
    return groups;
}

// One keystroke's filter of the whole list over the search texts the explorer keeps for it: a
// text every night matches, one that keeps part of a year, one provider's quarter and one that
// matches nothing. Target 10 ms each.
void filterFiveThousandNights(benchmark::State &state, const QString &query)
{
    const auto groups = fiveThousandNights();
    const auto texts = explorer::sleepSearchTexts(groups);
    std::size_t kept = 0;
    for (auto _ : state) {
        const auto filtered = explorer::filterSleepMonths(groups, texts, query);
        kept = filtered.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["months"] = static_cast<double>(kept);
}

// Making the search texts, once per change of the night list.
void searchTextsOfFiveThousandNights(benchmark::State &state)
{
    const auto groups = fiveThousandNights();
    for (auto _ : state)
        benchmark::DoNotOptimize(explorer::sleepSearchTexts(groups));
}

void tenNightsWithSamples(benchmark::State &state)
{
    const tavrolo::testing::TempAppFolder folder;
    {
        auto database = std::make_shared<database::TavroloDatabase>();
        auto store = std::make_shared<samplestore::DuckDBService>();
        bench::blockingWait(store->initialize());
        QStringList ids;
        for (int i = 0; i < 10; ++i) {
            const DateTime start = DateTime::local(2024, 3, 1, 23).addCalendarDays(i);
            database::GarminSleep row;
            row.summaryId = QStringLiteral("g%1").arg(i);
            row.calendarDate = start.addCalendarDays(1).toString().left(10);
            row.startTime = start;
            row.endTime = start.add(std::chrono::hours(8));
            row.durationInSeconds = 8 * 3600;
            row.validation = QStringLiteral("AUTO_CONFIRMED");
            (void)bench::blockingWait(database->insert(row));
            // A sample a minute of heart rate, HRV and phase, as a watch records a night.
            samplestore::SleepSampleWriteBatch batch({QStringLiteral("garmin"), row.summaryId});
            using C = samplestore::SleepSampleColumn;
            for (C column : {C::Hr, C::Hrv, C::SleepPhase})
                batch.replaceColumn(column);
            for (int minute = 0; minute < 480; ++minute) {
                const auto us = start.add(std::chrono::minutes(minute)).microsecondsSinceEpoch();
                batch.series(C::Hr)[us] = 50 + minute % 9;
                batch.series(C::Hrv)[us] = 40 + minute % 13;
                batch.series(C::SleepPhase)[us] = 1 + (minute / 30) % 3;
            }
            bench::blockingWait(samplestore::saveSleepSampleBatch(store, std::move(batch)));
            ids << row.summaryId;
        }
        std::size_t series = 0;
        for (auto _ : state) {
            const auto records =
                bench::blockingWait(explorer::getSleepForWorkbench(database, store, ids));
            series = 0;
            for (const auto &record : records)
                series += record.cachedSamples.size();
        }
        state.counters["series"] = static_cast<double>(series);
        bench::blockingWait(store->close());
        database->close();
    }
}

BENCHMARK_CAPTURE(filterFiveThousandNights, every, QStringLiteral("2"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterFiveThousandNights, part, QStringLiteral("2024-0"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterFiveThousandNights, provider, QStringLiteral("garmin"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterFiveThousandNights, none, QStringLiteral("nothing"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(searchTextsOfFiveThousandNights)->Unit(benchmark::kMillisecond);
BENCHMARK(tenNightsWithSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
