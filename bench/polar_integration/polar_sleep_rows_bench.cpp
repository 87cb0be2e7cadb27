// The canonical sleep rows of 1,800 Polar nights stored by the sync's night saver (their rows
// only: no sample store), with every canonical field asked for. File-backed database.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/device_service.h"
#include "features/integrations/polar/polar_sleep_sync.h"
#include "features/sleep/sleep_provider_queries.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo;
using common::DateTime;
using polar_integration::Json;

// The fill loop and the queried range both use this count, so changing it keeps the two in step.
constexpr int nightCount = 1800;
// Starting at 23:00 makes the nights cross midnight: night 0 begins on 1 January 2019 and ends on
// 2 January.
const DateTime firstEvening = DateTime::local(2019, 1, 1, 23, 0);

// Only the times, light_sleep and sleep_score change with the index, so the rows differ without
// any randomness. light_sleep runs from 14000 to 14599 and sleep_score from 70 to 94 before they
// repeat.
Json nightOf(int index)
{
    const DateTime start = firstEvening.addCalendarDays(index);
    const DateTime end = start.add(std::chrono::hours(8));
    // The night is dated by its end, not its start: index 0 gives 2019-01-02.
    return Json{{"date", end.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                {"sleep_start_time", start.toIso8601String().toStdString()},
                {"sleep_end_time", end.toIso8601String().toStdString()},
                {"device_id", "A1B2C3"},
                {"continuity", 3.2},
                {"continuity_class", 3},
                {"light_sleep", 14000 + index % 600},
                {"deep_sleep", 5000},
                {"rem_sleep", 6000},
                {"unrecognized_sleep_stage", 0},
                {"sleep_score", 70 + index % 25},
                {"total_interruption_duration", 1800},
                {"short_interruption_duration", 1200},
                {"long_interruption_duration", 600},
                {"sleep_charge", 4},
                {"sleep_goal", 28800},
                {"sleep_rating", 4},
                {"heart_rate_avg", 52},
                {"heart_rate_min", 45},
                {"heart_rate_max", 70},
                {"beat_to_beat_avg", 1100},
                {"heart_rate_variability_avg", 45},
                {"breathing_rate_avg", 14.2},
                {"nightly_recharge_status", 4},
                {"ans_charge", 2.5},
                {"ans_charge_status", 3}};
}

// The names come from the query's own definitions, so a field added there is asked for here
// without an edit.
QStringList everyField()
{
    QStringList fields;
    for (const auto &definition : sleep::polarSleepRowQuery().definitions())
        fields << definition.field;
    return fields;
}

struct StoredNights
{
    // Declared before the database, so it exists when the constructor body opens the database and
    // is destroyed only after this struct has released its handle.
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database;

    StoredNights()
    {
        database = std::make_shared<database::TavroloDatabase>();
        const polar_integration::SavePolarSleep save =
            polar_integration::savePolarSleepJson(polar_integration::PolarStores{database});
        const integrations::DeviceService devices(database);
        // Each save is waited for before the next begins, so the nights are stored one after
        // another in date order.
        for (int index = 0; index < nightCount; ++index)
            bench::blockingWait(save(nightOf(index), devices));
    }

    StoredNights(const StoredNights &) = delete;
    StoredNights &operator=(const StoredNights &) = delete;
};

// Null at start, and canonicalRows dereferences it, so it must be filled before the benchmark
// runs; main passes it to the runner.
std::unique_ptr<StoredNights> stored;

void canonicalRows(benchmark::State &state)
{
    const QStringList fields = everyField();
    const DateTime start = firstEvening.startOfDay();
    // The last night starts 1,799 days after the first evening and ends the next morning. The
    // range runs to 23:00 of that day, so the night lies wholly inside it.
    const DateTime end = firstEvening.addCalendarDays(nightCount);
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto read = bench::blockingWait(sleep::getSleepRowsForRange(
            stored->database, sleep::polarSleepRowQuery(), start, end, fields));
        // Kept outside the loop so that the count of the last read can be reported beside the
        // time.
        rows = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Wall time is reported because a blocked thread uses little CPU time while it waits for a read.
BENCHMARK(canonicalRows)
    ->Name("PolarCanonicalSleepRows/1800nights/allFields")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksOver(argc, argv, stored);
}
