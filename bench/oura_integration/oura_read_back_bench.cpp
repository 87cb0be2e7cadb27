// Reading back synced Oura nights: five years of nights stored from the proxy's records (every
// column filled as a sync fills it), then the nights of the whole range as the sleep screens
// read them, mapped on the application's worker pool. File-backed database.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/oura/oura_sleep_sync.h"
#include "features/sleep/sleep_queries.h"
#include "runtime/worker_pool.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int syncedNights = 1800;
const DateTime firstMorning = DateTime::local(2020, 1, 2, 7, 0);

// Night 0 ends on 2 January 2020 at 07:00 and starts eight hours earlier, on 1 January at 23:00;
// its day is the date of the morning. Each index gives its own id, so no night overwrites another
// when stored.
nlohmann::ordered_json proxyNight(int index)
{
    const DateTime end = firstMorning.addCalendarDays(index);
    const DateTime start = end.subtract(std::chrono::hours(8));
    // 96 slots of 300 seconds cover the 28,800 seconds in bed. The values run from 48 to 58 and
    // start again at slot 11.
    nlohmann::ordered_json heartRate = nlohmann::ordered_json::array();
    for (int slot = 0; slot < 96; ++slot)
        heartRate.push_back(48 + slot % 11);
    // Every tenth night is a "rest", which makes 180 of the 1,800. The durations agree with each
    // other: 5000 + 14000 + 6000 gives the 25,000 seconds of total sleep, and 25,000 of 28,800 is
    // about 87 percent.
    return {
        {"id", "oura-" + std::to_string(index)},
        {"type", index % 10 == 0 ? "rest" : "long_sleep"},
        {"day", end.date().toString(Qt::ISODate).toStdString()},
        {"bedtime_start", start.toIso8601String().toStdString()},
        {"bedtime_end", end.toIso8601String().toStdString()},
        {"average_heart_rate", 52.5},
        {"average_hrv", 45},
        {"average_breath", 14.5},
        {"lowest_heart_rate", 46},
        {"deep_sleep_duration", 5000},
        {"light_sleep_duration", 14000},
        {"rem_sleep_duration", 6000},
        {"awake_time", 1800},
        {"total_sleep_duration", 25000},
        {"time_in_bed", 28800},
        {"efficiency", 87},
        {"latency", 600},
        {"heart_rate", {{"interval", 300}, {"items", heartRate}}},
        {"readiness",
         {{"score", 80}, {"temperature_deviation", 0.1}, {"contributors", {{"hrv_balance", 70}}}}},
        {"sleep_score", 82},
        {"sleep_score_contributors", {{"deep_sleep", 90}}}};
}

struct StoredNights
{
    // Members are destroyed in reverse order, so the folder must stay first: it then goes only
    // after this object's references to the pool and the database are released.
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<runtime::WorkerPool> pool = std::make_shared<runtime::WorkerPool>();

    StoredNights()
    {
        // Opened in the constructor's body, when the temporary folder already exists.
        database = std::make_shared<database::TavroloDatabase>();
        const auto write = [](database::Session &session) {
            for (int i = 0; i < syncedNights; ++i) {
                auto row = oura_integration::ouraSleepRowFromJson(proxyNight(i), 0);
                // No devices row stands behind the nights here.
                row.deviceId = std::nullopt;
                session.upsert(row);
            }
        };
        // All nights are written in a single transaction, which saves a commit for each of them,
        // and the wait ensures they are stored before anything reads them.
        bench::blockingWait(database->transaction(write));
    }

    StoredNights(const StoredNights &) = delete;
    StoredNights &operator=(const StoredNights &) = delete;
};

// The benchmark dereferences this without a check, so it has to be filled before the benchmark
// runs; main passes it to the runner for that.
std::unique_ptr<StoredNights> stored;

void ouraNightsOfFiveYears(benchmark::State &state)
{
    const sleep::SleepServices services{.database = stored->database, .pool = stored->pool};
    // The range leaves a margin at both ends. It opens at 07:00 on 1 January, before the first
    // bedtime at 23:00, and closes one calendar day after the last morning, whose index is 1799.
    const DateTime start = firstMorning.subtract(std::chrono::hours(24));
    const DateTime end = firstMorning.addCalendarDays(syncedNights);
    std::size_t nights = 0;
    for (auto _ : state) {
        const auto read = bench::blockingWait(
            sleep::getSleepForRange(services, start, end, {.integration = QStringLiteral("oura")}));
        // The count goes into the report, where a read that returned fewer nights than were stored
        // would show.
        nights = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["nights"] = static_cast<double>(nights);
}

// Wall time is used because work on the pool's threads does not appear in the waiting thread's CPU
// time.
BENCHMARK(ouraNightsOfFiveYears)
    ->Name("OuraSleepForRange/1800nights")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksOver(argc, argv, stored);
}
